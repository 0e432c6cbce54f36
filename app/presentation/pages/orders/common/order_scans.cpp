/*
 * Carries out the file actions on orders: picking, sending, downloading and deleting scans and the
 * business card. Uploads and deletions go through the owner's WritePath by way of orderScanWrite,
 * except for the removal of a replaced card, which runs there directly so that its result can be
 * worded separately. Each upload or remove method first returns if that path is busy, then asks
 * the user, then checks that the owner still exists before writing. The card's list is read by
 * load, and by lookUp when a write's outcome has to be settled.
 */
#include "presentation/pages/orders/common/order_scans.h"

#include "core/container/app_plugins.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "core/network/multipart_form.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

#include <algorithm>

namespace {
// Builds a form with one file part, its content type found by Qt's MIME lookup. The business card
// upload adds its own fields before sending.
MultipartForm orderScanForm(const QString &filePath)
{
    MultipartForm form;
    MultipartForm::File file;
    file.field = QStringLiteral("File");
    file.fileName = QFileInfo(filePath).fileName();
    file.path = filePath;
    file.contentType = QMimeDatabase().mimeTypeForFile(filePath).name().toLatin1();
    form.files.append(file);
    return form;
}

// One write of the owner's form on its write path; true when the server
// took it, else the refusal (or the unknown outcome) is shown.
QCoro::Task<bool> orderScanWrite(QObject *owner, WritePath::Send send, PostInDoubt::LookUp lookUp = {})
{
    // The owner may be destroyed while the write is awaited; the QPointer then turns null and the
    // result is false, even if the server took the write.
    const QPointer<QObject> self(owner);
    WritePath::Write write;
    write.send = std::move(send);
    write.lookUp = std::move(lookUp);
    write.fallback = AppLocalizations::of().homeCreateFailed();
    QCoro::Task<std::optional<QVariant>> writing = WritePath::of(owner)->runShown(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(writing);
    co_return self && answer;
}

// Sends a picked file; true when the server took it.
QCoro::Task<bool> orderScanSend(QObject *owner, QString path, MultipartForm form, PostInDoubt::LookUp lookUp = {})
{
    // The lambda copies path and form, so the send does not depend on references into this
    // coroutine.
    QCoro::Task<bool> sending = orderScanWrite(
        owner, [path, form] { return ServerConnection::system()->uploadMultipart(path, form); }, std::move(lookUp));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> orderScanDelete(QObject *owner, QString path, PostInDoubt::LookUp lookUp = {})
{
    QCoro::Task<bool> deleting =
        orderScanWrite(owner, [path] { return ServerConnection::system()->delete_(path); }, std::move(lookUp));
    const bool deleted = co_await std::move(deleting);
    // Success is told here, so neither remove method shows a success message of its own.
    if (deleted)
        Utils::showSnackBar(AppLocalizations::of().sysCcDeleteSuccess(), SnackBarType::success);
    co_return deleted;
}
} // namespace

QStringList OrderScans::acceptedExtensions()
{
    return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf"),
            QStringLiteral("webp")};
}

// Upload, view and remove of a scan share this one path, so the flag and slot passed to each must
// agree to reach the same file.
QString OrderScans::endpoint(bool isPay, qint64 orderId, int slot)
{
    return isPay ? ApiEndpoints::payRequestScan(orderId, slot) : ApiEndpoints::receiveRequestScan(orderId, slot);
}

QCoro::Task<std::optional<QString>> OrderScans::pickFile()
{
    // Without a registered picker the result is none, which callers cannot tell from a cancelled
    // choice.
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return std::nullopt;
    const QString title = AppLocalizations::of().ordUpload();
    const QStringList kinds = acceptedExtensions();
    QCoro::Task<QStringList> picking = picker->pickFiles(title, kinds, false);
    const QStringList picked = co_await std::move(picking);
    // Only the first path is used; an empty list or an empty first path counts as cancelled.
    if (picked.isEmpty() || picked.first().isEmpty())
        co_return std::nullopt;
    co_return picked.first();
}

QCoro::Task<bool> OrderScans::upload(QObject *owner, qint64 orderId, bool isPay, int slot, PostInDoubt::LookUp lookUp)
{
    // Ends before the picker opens, so the user is not asked for a file while the path is busy;
    // false comes back without a message from here.
    if (WritePath::of(owner)->busy())
        co_return false;
    const QPointer<QObject> self(owner);
    QCoro::Task<std::optional<QString>> picking = pickFile();
    const std::optional<QString> file = co_await std::move(picking);
    if (!self || !file)
        co_return false;
    QCoro::Task<bool> sending =
        orderScanSend(owner, endpoint(isPay, orderId, slot), orderScanForm(*file), std::move(lookUp));
    const bool sent = co_await std::move(sending);
    if (sent)
        Utils::showSnackBar(AppLocalizations::of().ordUploadSuccess(), SnackBarType::success);
    co_return sent;
}

// Both texts are taken by value, so the coroutine keeps its own copies across the waits. Nothing
// is shared when the download yields no file.
QCoro::Task<void> OrderScans::viewFile(QString path, QString fileName)
{
    QCoro::Task<std::optional<QString>> download = DownloadManager::downloadGetFile(path, fileName);
    const std::optional<QString> saved = co_await std::move(download);
    if (!saved) {
        Utils::showSnackBar(AppLocalizations::of().homeCreateFailed(), SnackBarType::error);
        co_return;
    }
    QCoro::Task<bool> sharing = Utils::shareFile(*saved);
    co_await std::move(sharing);
}

QCoro::Task<void> OrderScans::view(qint64 orderId, bool isPay, int slot)
{
    // Pay order 12 with slot 1 gives "pay_order_12_scan_1".
    const QString name = (isPay ? QStringLiteral("pay_order_") : QStringLiteral("receive_order_"))
                         + QString::number(orderId) + QStringLiteral("_scan_") + QString::number(slot);
    QCoro::Task<void> viewing = viewFile(endpoint(isPay, orderId, slot), name);
    co_await std::move(viewing);
}

QCoro::Task<bool> OrderScans::confirmRemoval(QString question)
{
    const AppLocalizations &t = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(t.confirm(), question);
    co_return co_await std::move(asked);
}

QCoro::Task<bool> OrderScans::remove(QObject *owner, qint64 orderId, bool isPay, int slot, PostInDoubt::LookUp lookUp)
{
    if (WritePath::of(owner)->busy())
        co_return false;
    const QPointer<QObject> self(owner);
    // The owner can be destroyed while the question is open, so it is tested only after the answer
    // has come.
    QCoro::Task<bool> asked = confirmRemoval(AppLocalizations::of().ordScanDeleteConfirm());
    if (!co_await std::move(asked) || !self)
        co_return false;
    QCoro::Task<bool> deleting = orderScanDelete(owner, endpoint(isPay, orderId, slot), std::move(lookUp));
    co_return co_await std::move(deleting);
}

QString OrderBusinessCard::cardId(const QVariantMap &row)
{
    return systemStr(row.value(QStringLiteral("id"))).trimmed();
}

QCoro::Task<std::optional<QVariantMap>> OrderBusinessCard::load(qint64 orderId)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // The attach in upload sends the same table name and order id; the two places must match for a
    // new card to be found here.
    const QVariantMap query{{QStringLiteral("EntityTable"), entityTable()}, {QStringLiteral("RegId"), orderId}};
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(QStringLiteral("/cdn/list"), query);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure())
        co_return std::nullopt;
    const QList<QVariantMap> rows = systemNormalizeMapList(result.value());
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.last();
}

// None does not prove that nothing was stored: it also comes back when the owner goes away after
// the attach, or when the final load fails. A failed removal of the old card does not stop the
// method, which still goes on to read the list.
QCoro::Task<std::optional<QVariantMap>> OrderBusinessCard::upload(QObject *owner, std::optional<QString> currentCardId,
                                                                  qint64 orderId, PostInDoubt::LookUp lookUp,
                                                                  PostInDoubt::LookUp dropLookUp)
{
    if (WritePath::of(owner)->busy())
        co_return std::nullopt;
    const QPointer<QObject> self(owner);
    QCoro::Task<std::optional<QString>> picking = OrderScans::pickFile();
    const std::optional<QString> file = co_await std::move(picking);
    if (!self || !file)
        co_return std::nullopt;
    MultipartForm form = orderScanForm(*file);
    form.fields.insert(QStringLiteral("EntityTable"), entityTable());
    form.fields.insert(QStringLiteral("RegId"), QString::number(orderId));
    form.order = {QStringLiteral("File"), QStringLiteral("EntityTable"), QStringLiteral("RegId")};
    QCoro::Task<bool> sending = orderScanSend(owner, QStringLiteral("/cdn/attach"), std::move(form), std::move(lookUp));
    if (!co_await std::move(sending) || !self)
        co_return std::nullopt;
    const AppLocalizations &t = AppLocalizations::of();
    // The new card is stored before the old one goes; the old one's removal
    // is a write of its own, and a failed one is told with the card it left.
    const QString old = currentCardId.value_or(QString()).trimmed();
    // No earlier card, or a blank id, leaves nothing to remove, so the attach alone is the
    // success.
    if (old.isEmpty()) {
        Utils::showSnackBar(t.ordUploadSuccess(), SnackBarType::success);
    } else {
        WritePath::Write drop;
        drop.send = [old] { return ServerConnection::system()->delete_(ApiEndpoints::cdnDelete(old)); };
        drop.lookUp = std::move(dropLookUp);
        drop.fallback = t.homeCreateFailed();
        // The outcome is handed back here, where the attach used runShown, so the message below
        // can name the old card. The outcome's failure text is used only if the request was sent;
        // otherwise the general text stands in.
        QCoro::Task<WritePath::Outcome> dropping = WritePath::of(owner)->run(std::move(drop));
        const WritePath::Outcome dropped = co_await std::move(dropping);
        if (!self)
            co_return std::nullopt;
        if (dropped.ok())
            Utils::showSnackBar(t.ordUploadSuccess(), SnackBarType::success);
        else
            Utils::showSnackBar(t.ordBusinessCardOldKept(old, dropped.sent ? dropped.failure : t.homeCreateFailed()),
                                SnackBarType::error);
    }
    // Read after the removal attempt, so the row reflects both writes; if the old card stayed, the
    // last row is still the one taken.
    QCoro::Task<std::optional<QVariantMap>> looking = load(orderId);
    co_return co_await std::move(looking);
}

QCoro::Task<void> OrderBusinessCard::view(QString cardId)
{
    QCoro::Task<void> viewing =
        OrderScans::viewFile(ApiEndpoints::cdnView(cardId), QStringLiteral("business_card_") + cardId);
    co_await std::move(viewing);
}

QCoro::Task<bool> OrderBusinessCard::remove(QObject *owner, QString cardId, PostInDoubt::LookUp lookUp)
{
    if (WritePath::of(owner)->busy())
        co_return false;
    const QPointer<QObject> self(owner);
    QCoro::Task<bool> asked = OrderScans::confirmRemoval(AppLocalizations::of().ordBusinessCardDeleteConfirm());
    if (!co_await std::move(asked) || !self)
        co_return false;
    QCoro::Task<bool> deleting = orderScanDelete(owner, ApiEndpoints::cdnDelete(cardId), std::move(lookUp));
    co_return co_await std::move(deleting);
}

// Settles a write by reading the list again. With before "7" and rows "7" and "9", the card is
// "9": an upload counts as taken, while a removal does not because "7" is still listed. With no
// rows, a removal counts as taken and an upload does not.
QCoro::Task<PostInDoubt::Found> OrderBusinessCard::lookUp(qint64 orderId, std::optional<QString> before, bool removing,
                                                          std::function<void(const std::optional<QVariantMap> &)> show)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QVariantMap query{{QStringLiteral("EntityTable"), entityTable()}, {QStringLiteral("RegId"), orderId}};
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(QStringLiteral("/cdn/list"), query);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A failed read returns before show is called, so show is never handed a none that only means
    // the list could not be read.
    if (result.isFailure())
        co_return PostInDoubt::lookUpFailed(result.error());
    const QList<QVariantMap> rows = systemNormalizeMapList(result.value());
    const std::optional<QVariantMap> card = rows.isEmpty() ? std::nullopt : std::optional<QVariantMap>(rows.last());
    // No card before becomes an empty id, so for an upload any card with a non-empty id is a new
    // one.
    const QString was = before.value_or(QString()).trimmed();
    const bool other = card && cardId(*card) != was;
    // Removed once no row is the card any more (an upload's new card may lie beside it).
    const bool gone = std::none_of(rows.cbegin(), rows.cend(), [&was](const QVariantMap &row) { return cardId(row) == was; });
    // The card is handed over whichever way the verdict falls, and none when the list is empty.
    // This runs after a wait, so whatever show captures must still be alive.
    if (show)
        show(card);
    co_return (removing ? gone : other) ? PostInDoubt::Found::taken : PostInDoubt::Found::notTaken;
}
