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
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {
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

// Sends a picked file; true when the server took it, else the refusal is shown.
QCoro::Task<bool> orderScanSend(QString path, MultipartForm form)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->uploadMultipart(path, form);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(AppLocalizations::of().homeCreateFailed()),
                            SnackBarType::error);
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> orderScanDelete(QString path)
{
    const AppLocalizations &t = AppLocalizations::of();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(path);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.homeCreateFailed()), SnackBarType::error);
        co_return false;
    }
    Utils::showSnackBar(t.sysCcDeleteSuccess(), SnackBarType::success);
    co_return true;
}
} // namespace

QStringList OrderScans::acceptedExtensions()
{
    return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf"),
            QStringLiteral("webp")};
}

QString OrderScans::endpoint(bool isPay, qint64 orderId, int slot)
{
    return isPay ? ApiEndpoints::payRequestScan(orderId, slot) : ApiEndpoints::receiveRequestScan(orderId, slot);
}

QCoro::Task<std::optional<QString>> OrderScans::pickFile()
{
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return std::nullopt;
    const QString title = AppLocalizations::of().ordUpload();
    const QStringList kinds = acceptedExtensions();
    QCoro::Task<QStringList> picking = picker->pickFiles(title, kinds, false);
    const QStringList picked = co_await std::move(picking);
    if (picked.isEmpty() || picked.first().isEmpty())
        co_return std::nullopt;
    co_return picked.first();
}

QCoro::Task<bool> OrderScans::upload(qint64 orderId, bool isPay, int slot)
{
    QCoro::Task<std::optional<QString>> picking = pickFile();
    const std::optional<QString> file = co_await std::move(picking);
    if (!file)
        co_return false;
    QCoro::Task<bool> sending = orderScanSend(endpoint(isPay, orderId, slot), orderScanForm(*file));
    const bool sent = co_await std::move(sending);
    if (sent)
        Utils::showSnackBar(AppLocalizations::of().ordUploadSuccess(), SnackBarType::success);
    co_return sent;
}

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
    const QString name = (isPay ? QStringLiteral("pay_order_") : QStringLiteral("receive_order_"))
                         + QString::number(orderId) + QStringLiteral("_scan_") + QString::number(slot);
    QCoro::Task<void> viewing = viewFile(endpoint(isPay, orderId, slot), name);
    co_await std::move(viewing);
}

QCoro::Task<bool> OrderScans::confirmRemoval()
{
    const AppLocalizations &t = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(t.confirm(), t.sysConfirmDelete());
    co_return co_await std::move(asked);
}

QCoro::Task<bool> OrderScans::remove(qint64 orderId, bool isPay, int slot)
{
    QCoro::Task<bool> asked = confirmRemoval();
    if (!co_await std::move(asked))
        co_return false;
    QCoro::Task<bool> deleting = orderScanDelete(endpoint(isPay, orderId, slot));
    co_return co_await std::move(deleting);
}

QString OrderBusinessCard::cardId(const QVariantMap &row)
{
    return systemStr(row.value(QStringLiteral("id"))).trimmed();
}

QCoro::Task<std::optional<QVariantMap>> OrderBusinessCard::load(qint64 orderId)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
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

QCoro::Task<std::optional<QVariantMap>> OrderBusinessCard::upload(std::optional<QString> currentCardId, qint64 orderId)
{
    QCoro::Task<std::optional<QString>> picking = OrderScans::pickFile();
    const std::optional<QString> file = co_await std::move(picking);
    if (!file)
        co_return std::nullopt;
    MultipartForm form = orderScanForm(*file);
    form.fields.insert(QStringLiteral("EntityTable"), entityTable());
    form.fields.insert(QStringLiteral("RegId"), QString::number(orderId));
    form.order = {QStringLiteral("File"), QStringLiteral("EntityTable"), QStringLiteral("RegId")};
    QCoro::Task<bool> sending = orderScanSend(QStringLiteral("/cdn/attach"), std::move(form));
    if (!co_await std::move(sending))
        co_return std::nullopt;
    // The new card is stored before the old one goes; its removal may fail unseen.
    if (currentCardId && !currentCardId->trimmed().isEmpty()) {
        const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
        QCoro::Task<ApiResult<QVariant>> dropping = repository->delete_(ApiEndpoints::cdnDelete(*currentCardId));
        co_await std::move(dropping);
    }
    Utils::showSnackBar(AppLocalizations::of().ordUploadSuccess(), SnackBarType::success);
    QCoro::Task<std::optional<QVariantMap>> looking = load(orderId);
    co_return co_await std::move(looking);
}

QCoro::Task<void> OrderBusinessCard::view(QString cardId)
{
    QCoro::Task<void> viewing =
        OrderScans::viewFile(ApiEndpoints::cdnView(cardId), QStringLiteral("business_card_") + cardId);
    co_await std::move(viewing);
}

QCoro::Task<bool> OrderBusinessCard::remove(QString cardId)
{
    QCoro::Task<bool> asked = OrderScans::confirmRemoval();
    if (!co_await std::move(asked))
        co_return false;
    QCoro::Task<bool> deleting = orderScanDelete(ApiEndpoints::cdnDelete(cardId));
    co_return co_await std::move(deleting);
}
