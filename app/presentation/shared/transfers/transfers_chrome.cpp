/*
 * Runs the dialogs of the transfer forms as coroutines that complete with the user's answer. The
 * pickers build a controller and a sheet, load the first rows, run the sheet and return what it
 * holds as chosen. The duplicate check and the linked request lookup ask the server first and then
 * show a question, a message or another page. Sheets are held through QPointer because they can be
 * destroyed during a wait.
 */
#include "presentation/shared/transfers/transfers_chrome.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/transfers/assignable_customer_picker.h"
#include "presentation/shared/transfers/assignable_customer_sheet.h"
#include "presentation/shared/transfers/transfer_picker_controller.h"
#include "presentation/shared/transfers/transfer_picker_sheet.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "core/navigation/router.h"

#include <QPointer>

// The language object t is used again after the server wait, for the dialog, so the caller must
// keep it alive until the task completes. The number itself is taken by value.
QCoro::Task<bool> TransfersChrome::confirmIfDuplicateTxn(const AppLocalizations &t, QString txnNumber,
                                                         std::optional<qint64> docId, int regType)
{
    const QString number = txnNumber.trimmed();
    if (number.isEmpty())
        co_return true;
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap body{{QStringLiteral("transactionNumber"), number}};
    const QString path = QStringLiteral("/account-transfer-orders/search/numbers");
    auto request = repository->postRows(path, body);
    ApiResult<QVariant> result = co_await std::move(request);
    // A failed check must not block the save.
    if (result.isFailure())
        co_return true;
    bool otherHit = false;
    for (const QVariantMap &hit : repository->asMapList(std::move(result.value()))) {
        // A hit is the edited voucher only when both docId and regType match. With docId 12 and
        // regType 3, the hit 12/3 is skipped while 12/4 counts as another use. A new voucher has
        // no docId, so every hit counts.
        const bool itself = docId && systemInt(hit.value(QStringLiteral("docId"))) == docId
                            && systemInt(hit.value(QStringLiteral("regType"))) == std::optional<qint64>(regType);
        if (!itself) {
            otherHit = true;
            // One foreign use is enough to ask the question, so the remaining hits are not
            // examined.
            break;
        }
    }
    if (!otherHit)
        co_return true;
    auto dialog = confirmDuplicateDialog(t);
    const bool confirmed = co_await std::move(dialog);
    co_return confirmed;
}

QCoro::Task<bool> TransfersChrome::confirmDuplicateDialog(const AppLocalizations &t)
{
    // Both texts are fetched before the wait, so t is not needed while the dialog is open.
    const QString title = t.tfDuplicateTxn();
    const QString message = t.tfDuplicateTxnMessage();
    auto dialog = systemConfirm(title, message);
    const bool confirmed = co_await std::move(dialog);
    co_return confirmed;
}

namespace {
// Takes a controller without a parent; the sheet adopts it in its constructor, so the caller must
// neither delete it nor reuse it for another sheet.
QCoro::Task<std::optional<QVariantMap>> pickFrom(TransferPickerController *controller, QWidget *parent)
{
    QPointer<TransferPickerSheet> sheet = new TransferPickerSheet(controller, parent ? parent : kitContextWindow());
    // The first rows are in before the sheet opens.
    auto loading = controller->search();
    co_await std::move(loading);
    // If the parent window was closed during the load, the sheet went with it, and the pick ends
    // as if dismissed.
    if (!sheet)
        co_return std::nullopt;
    auto shown = TitledSheet::run(sheet.data());
    co_await std::move(shown);
    // Checked again, since the sheet may also be destroyed while it is shown.
    co_return sheet ? sheet->chosen() : std::nullopt;
}
} // namespace

QCoro::Task<std::optional<QVariantMap>> TransfersChrome::pickUnknownDeposit(const AppLocalizations &, QWidget *parent)
{
    return pickFrom(new TransferPickerController(), parent);
}

QCoro::Task<std::optional<QVariantMap>> TransfersChrome::pickTxnNumber(const AppLocalizations &,
                                                                       std::optional<qint64> creditAid,
                                                                       std::optional<qint64> debitAid,
                                                                       QString initialQuery, QWidget *parent)
{
    return pickFrom(new TransferPickerController(creditAid, debitAid, initialQuery), parent);
}

// The number and the status both come from the leaf, and without either there is no cheque. The
// rest is optional: a missing amount becomes 0.0, while a missing bank account or currency stays
// empty. The book supplies the bank account only.
std::optional<TfWithdrawalCheque> TransfersChrome::withdrawalChequeOf(const QVariantMap &book, const QVariantMap &leaf)
{
    const std::optional<qint64> number = CashChequeChrome::chequeLeafNumber(leaf);
    const std::optional<qint64> statusId = systemInt(leaf.value(QStringLiteral("statusId")));
    if (!number || !statusId)
        return std::nullopt;
    TfWithdrawalCheque cheque;
    cheque.chequeBookStatusId = *statusId;
    cheque.bankAid = systemInt(book.value(QStringLiteral("bankAid")));
    const QVariant amount = systemNum(leaf.value(QStringLiteral("amount")));
    cheque.amount = amount.isValid() ? amount.toDouble() : 0.0;
    cheque.currencyId = systemInt(leaf.value(QStringLiteral("cry")));
    cheque.chequeNumber = *number;
    return cheque;
}

QCoro::Task<std::optional<TfWithdrawalCheque>> TransfersChrome::pickWithdrawalCheque(const AppLocalizations &t,
                                                                                     QWidget *parent)
{
    // Books show a title only, while leaves also carry an amount line.
    auto bookRow = [](const QVariantMap &book) {
        RecordCard row;
        row.title = CashChequeChrome::chequeBookTitle(book);
        return row;
    };
    // Copied into the leaf formatter, so that drawing rows does not rely on t.
    const QString numberLabel = t.homeChequeNumber();
    auto leafRow = [numberLabel](const QVariantMap &leaf) {
        RecordCard row;
        row.title = CashChequeChrome::chequeLeafTitle(numberLabel, leaf);
        row.subtitle = VoucherFrameOps::amountLine(leaf);
        row.subtitleLeftToRight = true;
        return row;
    };
    auto picking = CashChequeChrome::pickBookLeaf(t, bookRow, leafRow, parent);
    const std::optional<ChequeBookLeaf> chosen = co_await std::move(picking);
    if (!chosen)
        co_return std::nullopt;
    co_return withdrawalChequeOf(chosen->book, chosen->leaf);
}

// Follows the same order as pickFrom(), with its own picker and sheet types: build the sheet,
// load, check that it still exists, run it, and check again before reading the choice.
QCoro::Task<std::optional<QVariantMap>> TransfersChrome::pickAssignableCustomer(const AppLocalizations &,
                                                                                std::optional<qint64> cry,
                                                                                QWidget *parent)
{
    auto *picker = new AssignableCustomerPicker(cry);
    QPointer<AssignableCustomerSheet> sheet = new AssignableCustomerSheet(picker, parent ? parent : kitContextWindow());
    // The first rows are in before the sheet opens.
    auto loading = picker->search();
    co_await std::move(loading);
    if (!sheet)
        co_return std::nullopt;
    auto shown = TitledSheet::run(sheet.data());
    co_await std::move(shown);
    co_return sheet ? sheet->chosen() : std::nullopt;
}

// Failure and an empty result each show an error message and stop. Otherwise only the first row is
// used, whatever the number of rows returned. As t is read after the wait, it must outlive the
// task.
QCoro::Task<void> TransfersChrome::viewLinkedBankRequest(const AppLocalizations &t, qint64 sanad)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap body{{QStringLiteral("status"), QVariantList{}}, {QStringLiteral("sanad"), sanad}};
    auto request = repository->postRows(QStringLiteral("/bank-pay-requests/search"), body);
    ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    const QList<QVariantMap> rows = systemNormalizeMapList(std::move(result.value()));
    if (rows.isEmpty()) {
        Utils::showSnackBar(t.tfNoLinkedRequest(), SnackBarType::error);
        co_return;
    }
    // Navigation needs a readable id; it is passed on as the route's "number" argument.
    if (const std::optional<qint64> id = systemInt(rows.first().value(QStringLiteral("id"))))
        Router::instance().toNamed(BanksRoutes::bankTransferRequest, QVariantMap{{QStringLiteral("number"), *id}});
}
