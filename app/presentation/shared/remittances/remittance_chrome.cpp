/*
 * Opens the remittance forms' pickers and helper sheets as coroutines that finish when the user is
 * done. The pickers share one path: create a model or controller, wait for its first load, show a
 * sheet that takes ownership of it, then wait for the close and return the choice. Identity,
 * history and named lists go through runRemittPicker, while the cheque books have a sheet of their
 * own. An object that has no owner during the first load is either held by a unique_ptr or watched
 * by a QPointer. Printing and the country list need no sheet here and just pass on the work of
 * other helpers.
 */
#include "presentation/shared/remittances/remittance_chrome.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/voucher_attachments_controller.h"
#include "presentation/shared/voucher/voucher_attachments_sheet.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remitt_picker_controller.h"
#include "presentation/shared/remittances/remitt_picker_sheet.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/sheets/titled_sheet.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// The reference t is used after the load has been awaited, so the caller must keep it alive until
// the task completes. The same holds for the other coroutines here that take it.
QCoro::Task<std::optional<QVariantMap>> RemittChrome::pickChequeBook(const AppLocalizations &t)
{
    // The loader below captures this shared pointer, which keeps the repository alive while a
    // request is running.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()}};
    auto books = std::make_unique<ServerListModel>(
        [repository, body]() -> QCoro::Task<ListAnswer> {
            const QString path = QStringLiteral("/cheque-books/search");
            ApiResult<QVariant> result = co_await repository->postRows(path, body);
            co_return ServerListModel::answerOf(
                std::move(result), [repository](QVariant reply) { return repository->asMapList(std::move(reply)); });
        },
        QStringLiteral("Error"));
    // The sheet opens only once the answer is in.
    auto loaded = books->load();
    // The model has no parent during this wait. The unique_ptr owns it, so it is freed if the
    // coroutine is destroyed before the sheet exists.
    co_await std::move(loaded);

    auto *sheet = new TitledSheet(t.remChequeBook(), 0.6, kitContextWindow());
    sheet->setObjectName(QStringLiteral("chequeBookSheet"));
    // Ownership passes to the sheet here, and release() below then gives up the unique_ptr's
    // claim; without that the model would have two owners.
    books->setParent(sheet);
    auto *list = new RecordListArea(
        books.release(),
        [](const QVariantMap &row) {
            RecordCard shown;
            shown.title = systemPick(row, {QStringLiteral("name"), QStringLiteral("chequeBookName"),
                                           QStringLiteral("id")});
            shown.titleLeftToRight = true;
            shown.subtitleLeftToRight = true;
            return shown;
        },
        t.emptyList(), true, sheet);
    sheet->content()->addWidget(list, 1);

    // The choice is kept outside the sheet and shared with the tap handler, so it can still be
    // read at the end whatever has become of the sheet. It stays empty when no row is tapped.
    auto chosen = std::make_shared<std::optional<QVariantMap>>();
    QPointer<TitledSheet> guard(sheet);
    QObject::connect(list, &RecordListArea::rowTapped, sheet, [chosen, guard, list](int index) {
        // The row is copied out before the sheet is accepted, so the result does not depend on the
        // list or its model afterwards.
        const QVariantMap row = list->rowAt(index);
        *chosen = row;
        if (guard)
            guard->accept();
    });
    auto shown = TitledSheet::run(sheet);
    co_await std::move(shown);
    co_return *chosen;
}

namespace {
// Loads once, then shows the sheet and waits for it to close.
QCoro::Task<std::optional<QVariantMap>> runRemittPicker(const AppLocalizations &t, RemittPickerController *controller,
                                                        QString title, double heightFactor)
{
    // The controller has no parent until the sheet adopts it, so this guard shows whether it still
    // exists after the wait. If it is gone, no sheet opens and the answer is none.
    QPointer<RemittPickerController> guard(controller);
    co_await controller->search();
    if (!guard)
        co_return std::nullopt;
    // The sheet opens even when the search failed or found nothing, since only the controller's
    // existence is checked. The user can then change the search and try again where the kind has
    // inputs.
    auto *sheet = new RemittPickerSheet(t, controller, title, heightFactor, kitContextWindow());
    QPointer<RemittPickerSheet> sheetGuard(sheet);
    auto shown = TitledSheet::run(sheet);
    co_await std::move(shown);
    // The sheet is deleted later, after this resumes.
    co_return sheetGuard ? sheetGuard->chosen() : std::nullopt;
}
} // namespace

QCoro::Task<std::optional<QVariantMap>> RemittChrome::pickIdentity(const AppLocalizations &t)
{
    auto *controller = new RemittPickerController(RemittPickerController::Kind::identity,
                                                  QStringLiteral("/pay-receiv-identities"));
    // This is no coroutine itself: it hands back the runner's task, and t must outlive that task.
    return runRemittPicker(t, controller, t.remPickIdentity(), 0.78);
}

QCoro::Task<std::optional<QVariantMap>> RemittChrome::pickRecipientHistory(const AppLocalizations &t,
                                                                          QVariant scopeValue, QString scopeKey,
                                                                          QString initialBeneficiary,
                                                                          QString searchPath, QString initialRemitter)
{
    // The texts and the scope have to be set before runRemittPicker is called, because it searches
    // before the sheet is shown. Set later, they would miss that first search.
    auto *controller = new RemittPickerController(RemittPickerController::Kind::history, std::move(searchPath));
    controller->remitter()->setText(initialRemitter);
    controller->beneficiary()->setText(initialBeneficiary);
    controller->setScope(std::move(scopeKey), std::move(scopeValue));
    return runRemittPicker(t, controller, t.remHistory(), 0.78);
}

// Reduces the chosen row to its text. None can mean two things to the caller: the sheet was closed
// without a choice, or the tapped row had no text of its own.
QCoro::Task<std::optional<QString>> RemittChrome::_pickNamedList(const AppLocalizations &t, QString path,
                                                                 QString title)
{
    auto *controller = new RemittPickerController(RemittPickerController::Kind::namedList, std::move(path));
    auto picking = runRemittPicker(t, controller, std::move(title), 0.6);
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (!row)
        co_return std::nullopt;
    // A row shown as "—" names nothing: it must not become a fund source or reason.
    const QString label = RemittPickerController::namedValue(*row);
    if (label.isEmpty())
        co_return std::nullopt;
    co_return label;
}

QCoro::Task<std::optional<QString>> RemittChrome::pickOrigin(const AppLocalizations &t)
{
    return _pickNamedList(t, QStringLiteral("/remit-sources"), t.remOrigin());
}

QCoro::Task<std::optional<QString>> RemittChrome::pickPurpose(const AppLocalizations &t)
{
    return _pickNamedList(t, QStringLiteral("/remit-reasons"), t.remPurpose());
}

QCoro::Task<void> RemittChrome::openAttachments(const AppLocalizations &t, qint64 regId, int regType)
{
    auto *controller = new VoucherAttachmentsController(regId, regType, std::nullopt, {});
    controller->setConfirmRemove(false);
    controller->setPartOrder({QStringLiteral("File"), QStringLiteral("RegType"), QStringLiteral("RegId")});
    // As in runRemittPicker, the controller is unowned while it reloads. The guard ends the task
    // quietly, without a sheet, if it disappears meanwhile.
    QPointer<VoucherAttachmentsController> guard(controller);
    co_await controller->reload();
    if (!guard)
        co_return;
    auto *sheet = new VoucherAttachmentsSheet(controller, t.remAttachments(), t.emptyList(), 0.65, kitContextWindow());
    sheet->setObjectName(QStringLiteral("remittAttachmentsSheet"));
    sheet->attachButton()->setToolTip(t.remAttachments());
    auto shown = TitledSheet::run(sheet);
    co_await std::move(shown);
}

QCoro::Task<void> RemittChrome::printDoc(const AppLocalizations &t, QString path)
{
    auto download = DownloadManager::downloadPrintPage(std::move(path), QStringLiteral("remitt_print"));
    // The inner wait comes first: the download has to finish before its result can be handed to
    // the share step.
    co_await Utils::shareExport(co_await std::move(download), t);
}

QCoro::Task<QList<LookupItem>> RemittChrome::loadCountries()
{
    return systemLoadLookups(QStringLiteral("/counteries"), remPlaceItem);
}
