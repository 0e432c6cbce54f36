/*
 * Lists, uploads and removes the files of one voucher. upload() and remove() follow the same path:
 * take the lease on m_acting, let the write path settle an earlier doubt, ask the user, send
 * through sendWrite(), tell the owner, then read the list again. The list model and the write path
 * both report through changed(). After each wait a guarded pointer is checked, because closing the
 * sheet destroys the controller while a coroutine may still be waiting.
 */
#include "presentation/shared/voucher/voucher_attachments_controller.h"

#include "core/async/busy_lease.h"
#include "core/container/app_plugins.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "file_picker_plugin.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/write/write_path.h"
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
    , m_writes(new WritePath(this))
{
    connect(m_list, &ServerListModel::stateChanged, this, &VoucherAttachmentsController::changed);
    connect(m_writes, &WritePath::changed, this, &VoucherAttachmentsController::changed);
}

// Covers reading the list as well as writing, whereas acting() leaves the list out, so a plain
// reload does not count as an action.
bool VoucherAttachmentsController::busy() const
{
    return m_list->loading() || m_sending || m_writes->busy();
}

bool VoucherAttachmentsController::acting() const
{
    return m_acting || m_writes->busy();
}

// Sanad is sent only when it is above zero: 15 adds Sanad=15, while none or 0 leaves the key out.
// uploadForm() applies the same rule, so a file is attached and listed under the same keys.
QVariantMap VoucherAttachmentsController::listQuery() const
{
    QVariantMap query{{QStringLiteral("RegType"), m_regType}, {QStringLiteral("RegId"), m_regId}};
    if (m_sanadId.value_or(0) > 0)
        query.insert(QStringLiteral("Sanad"), *m_sanadId);
    return query;
}

// Multipart fields are text, so the numbers are converted here. The file is passed by its path and
// only its bare name is sent along.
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
    // The MIME database derives the type from the file itself, for example application/pdf for a
    // PDF.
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

// The repository is held by a shared pointer in the frame and again in the converter, so it stays
// alive until the rows are read.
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

// Runs one write and reduces its outcome to a bool. False covers both a write without an answer
// value and a controller that went away during the wait, so callers must still check their own
// pointer before touching members.
QCoro::Task<bool> VoucherAttachmentsController::sendWrite(std::function<QCoro::Task<ApiResult<QVariant>>()> send)
{
    const QPointer<VoucherAttachmentsController> self(this);
    WritePath::Write write;
    write.send = std::move(send);
    // The list read again shows whether the file went or stayed: the user judges.
    write.lookUp = [this] { return WritePath::shownAfter(reload()); };
    write.fallback = AppLocalizations::of().homeCreateFailed();
    QCoro::Task<std::optional<QVariant>> running = m_writes->runShown(std::move(write));
    const std::optional<QVariant> answer = co_await std::move(running);
    co_return self && answer.has_value();
}

// The lease is held from before the file dialog until the owner has been told, so a second press
// cannot open another dialog. Leaving early at any step, such as a cancelled dialog, gives it up
// with the frame.
QCoro::Task<void> VoucherAttachmentsController::upload()
{
    const QPointer<VoucherAttachmentsController> self(this);
    if (m_writes->busy())
        co_return;
    auto lease = BusyLease::take(this, m_acting, [this] { emit changed(); });
    if (!lease)
        co_return;
    // A lost answer is looked up (or the user says to send again) before a file is picked.
    QCoro::Task<bool> starting = m_writes->mayStart();
    if (!co_await std::move(starting) || !self)
        co_return;
    FilePickerPlugin *picker = AppPlugins::get<FilePickerPlugin>();
    if (!picker)
        co_return;
    const QString title = AppLocalizations::of().bkAttachFile();
    const QStringList anyType;
    QCoro::Task<QStringList> picking = picker->pickFiles(title, anyType, false);
    const QStringList picked = co_await std::move(picking);
    // A cancelled dialog gives an empty list; an empty first path is treated the same, and nothing
    // is sent.
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;

    const QString path = QStringLiteral("/cdn/attach");
    const MultipartForm form = uploadForm(picked.first());
    // m_sending is set inside the sender, so it turns true when the request really goes out and
    // not while the user is still choosing. The path and the form are captured by value and do not
    // depend on this object.
    QCoro::Task<bool> sending = sendWrite([self, path, form] {
        if (self) {
            self->m_sending = true;
            emit self->changed();
        }
        return ServerConnection::system()->uploadMultipart(path, form);
    });
    const bool sent = co_await std::move(sending);
    if (!self)
        co_return;
    // Reset before the result is judged, so the progress bar also ends after a failed upload.
    m_sending = false;
    emit changed();
    if (!sent)
        co_return;
    notifyChanged();
    // Released before the list is read, so the buttons do not stay blocked during the reload.
    lease->release();
    QCoro::Task<void> reading = reload();
    co_await std::move(reading);
}

// The id is taken by value because the coroutine uses it after several waits, when the caller's
// row may be gone. A blank id ends here, since it names no file to delete.
QCoro::Task<void> VoucherAttachmentsController::remove(QString fileId)
{
    const QPointer<VoucherAttachmentsController> self(this);
    if (fileId.trimmed().isEmpty() || m_writes->busy())
        co_return;
    // A second press (a double click) while the first is asked or out does nothing.
    auto lease = BusyLease::take(this, m_acting, [this] { emit changed(); });
    if (!lease)
        co_return;
    QCoro::Task<bool> starting = m_writes->mayStart();
    if (!co_await std::move(starting) || !self)
        co_return;
    // The question comes after mayStart(), so an earlier write in doubt is settled before the user
    // is asked about this one. A no ends the removal with nothing sent.
    if (m_confirmRemove) {
        const AppLocalizations &l = AppLocalizations::of();
        QCoro::Task<bool> asked = systemConfirm(l.confirm(), l.bkAttachments());
        const bool yes = co_await std::move(asked);
        if (!self || !yes)
            co_return;
    }
    const QString path = ApiEndpoints::cdnDelete(fileId);
    QCoro::Task<bool> removing = sendWrite([path] { return ServerConnection::system()->delete_(path); });
    const bool removed = co_await std::move(removing);
    if (!self || !removed)
        co_return;
    notifyChanged();
    lease->release();
    QCoro::Task<void> reading = reload();
    co_await std::move(reading);
}
