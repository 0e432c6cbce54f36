#include "presentation/shared/voucher/voucher_attachments_controller.h"

#include "core/async/busy_lease.h"
#include "core/container/app_plugins.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

VoucherAttachmentsController::VoucherAttachmentsController(qint64 regId, int regType, std::optional<qint64> sanadId,
                                                           std::function<void()> onAttachmentsChanged,
                                                           QObject *parent)
    : QObject(parent)
    , m_regId(regId)
    , m_regType(regType)
    , m_sanadId(sanadId)
    , m_onAttachmentsChanged(std::move(onAttachmentsChanged))
    , m_list(new ServerListModel([this] { return fetchList(); }, QStringLiteral("Error"), this))
{
    connect(m_list, &ServerListModel::stateChanged, this, &VoucherAttachmentsController::changed);
}

QVariantMap VoucherAttachmentsController::listQuery() const
{
    QVariantMap query{{QStringLiteral("RegType"), m_regType}, {QStringLiteral("RegId"), m_regId}};
    if (m_sanadId.value_or(0) > 0)
        query.insert(QStringLiteral("Sanad"), *m_sanadId);
    return query;
}

MultipartForm VoucherAttachmentsController::uploadForm(const QString &filePath) const
{
    MultipartForm form;
    form.fields.insert(QStringLiteral("RegType"), QString::number(m_regType));
    form.fields.insert(QStringLiteral("RegId"), QString::number(m_regId));
    if (m_sanadId.value_or(0) > 0)
        form.fields.insert(QStringLiteral("Sanad"), QString::number(*m_sanadId));
    MultipartForm::File file;
    file.field = QStringLiteral("File");
    file.fileName = QFileInfo(filePath).fileName();
    file.path = filePath;
    file.contentType = QMimeDatabase().mimeTypeForFile(filePath).name().toLatin1();
    form.files.append(file);
    form.order = m_partOrder;
    return form;
}

QString VoucherAttachmentsController::fileKey(const QVariantMap &row)
{
    return systemStr(row.value(QStringLiteral("id")));
}

void VoucherAttachmentsController::notifyChanged()
{
    if (m_onAttachmentsChanged)
        m_onAttachmentsChanged();
}

QCoro::Task<ListAnswer> VoucherAttachmentsController::fetchList() const
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/cdn/list");
    const QVariantMap query = listQuery();
    ApiResult<QVariant> result = co_await repository->getRows(path, query);
    co_return ServerListModel::answerOf(std::move(result),
                                        [repository](QVariant body) { return repository->asMapList(std::move(body)); });
}

QCoro::Task<void> VoucherAttachmentsController::reload()
{
    return m_list->load();
}

QCoro::Task<void> VoucherAttachmentsController::upload()
{
    QPointer<VoucherAttachmentsController> self(this);
    auto lease = BusyLease::take(this, m_uploadRunning);
    if (!lease)
        co_return;
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    const QString title = AppLocalizations::of().bkAttachFile();
    const QStringList anyType;
    const QStringList picked = co_await picker->pickFiles(title, anyType, false);
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;

    m_sending = true;
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/cdn/attach");
    MultipartForm form = uploadForm(picked.first());
    const ApiResult<QVariant> result = co_await repository->uploadMultipart(path, form);
    if (!self)
        co_return;
    m_sending = false;
    emit changed();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(AppLocalizations::of().homeCreateFailed()),
                            SnackBarType::error);
        co_return;
    }
    notifyChanged();
    lease->release();
    co_await reload();
}

QCoro::Task<void> VoucherAttachmentsController::remove(QString fileId)
{
    QPointer<VoucherAttachmentsController> self(this);
    if (fileId.trimmed().isEmpty())
        co_return;
    if (m_confirmRemove) {
        const AppLocalizations &l = AppLocalizations::of();
        const QString title = l.confirm();
        const QString message = l.bkAttachments();
        const bool yes = co_await systemConfirm(title, message);
        if (!self || !yes)
            co_return;
    }
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = ApiEndpoints::cdnDelete(fileId);
    const ApiResult<QVariant> result = co_await repository->delete_(path);
    if (!self)
        co_return;
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(AppLocalizations::of().homeCreateFailed()),
                            SnackBarType::error);
        co_return;
    }
    notifyChanged();
    co_await reload();
}
