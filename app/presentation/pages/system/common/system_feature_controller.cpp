/*
 * Holds the state and the write handling that the page controllers share. onInit starts the
 * subclass's load, page writes go through a path the page owns, long jobs through one the session
 * owns, and a change on either path is passed on as changed. Failed writes end in showError, whose
 * stored text lookUpByLoading later reads to judge whether a reload worked.
 */
#include "presentation/pages/system/common/system_feature_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "presentation/shared/write/session_jobs.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

SystemFeatureController::SystemFeatureController(QObject *parent)
    : PageController(parent)
    , m_writes(new WritePath(this))
{
    connect(m_writes, &WritePath::changed, this, &SystemFeatureController::changed);
}

bool SystemFeatureController::busy() const
{
    // m_jobs stays null until useJobs is called, so a page without jobs depends on its own path
    // alone.
    return m_writes->busy() || (m_jobs && m_jobs->busy());
}

// Must be called before runJob, which uses m_jobs without a null test.
void SystemFeatureController::useJobs(const QString &kind)
{
    SessionJobs &session = SessionJobs::instance();
    m_jobs = session.writes(kind);
    session.setPage(kind, this);
    connect(m_jobs, &WritePath::changed, this, &SystemFeatureController::changed);
}

QCoro::Task<std::optional<QVariant>> SystemFeatureController::runJob(WritePath::Write write)
{
    // The job's path belongs to the session and can outlive this page, so the guard is tested
    // after the wait, before any member is touched.
    const QPointer<SystemFeatureController> self(this);
    write.owner = this;
    // Copied now because write is moved into run below, while the text is needed only after the
    // answer.
    const std::function<QString(const QVariant &)> doneText = write.doneText;
    QCoro::Task<WritePath::Outcome> running = m_jobs->run(std::move(write));
    const WritePath::Outcome done = co_await std::move(running);
    if (!self || !done.sent)
        co_return std::nullopt;
    if (!done.ok()) {
        showError(done.failure);
        co_return std::nullopt;
    }
    const QString said = doneText ? doneText(*done.value) : QString();
    if (!said.isEmpty())
        Utils::showSnackBar(said, SnackBarType::success);
    co_return done.value;
}

void SystemFeatureController::onInit()
{
    PageController::onInit();
    fireAndForget(load());
}

QCoro::Task<void> SystemFeatureController::reload()
{
    return load();
}

bool SystemFeatureController::canAction(const QString &resource, const QString &action)
{
    return permissionAllows(resource, action);
}

QString SystemFeatureController::errorText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Error") : text;
}

QString SystemFeatureController::errorText(const ErrorResponse &failure)
{
    if (failure.error && failure.error->message && !failure.error->message->isEmpty())
        return *failure.error->message;
    return QStringLiteral("Error");
}

void SystemFeatureController::showError(const QString &text)
{
    m_error = errorText(text);
    emit changed();
    Utils::showSnackBar(m_error, SnackBarType::error);
}

void SystemFeatureController::showError(const ErrorResponse &failure)
{
    showError(errorText(failure));
}

void SystemFeatureController::setLoading(bool on)
{
    // m_loading is true from construction, so the first setLoading(true) returns below without a
    // signal; the old load failure has to be dropped before that.
    if (on)
        m_loadError.clear();
    if (m_loading == on)
        return;
    m_loading = on;
    emit changed();
}

void SystemFeatureController::failLoad(const ErrorResponse &failure)
{
    m_loadError = errorText(failure);
    emit changed();
}

void SystemFeatureController::clearLoadFailure()
{
    if (m_loadError.isEmpty())
        return;
    m_loadError.clear();
    emit changed();
}

void SystemFeatureController::clearError()
{
    // Emits only on a real change, so a caller need not test for an error first.
    if (m_error.isEmpty())
        return;
    m_error.clear();
    emit changed();
}

QCoro::Task<std::optional<QVariant>> SystemFeatureController::runWrite(WritePath::Send send, QString fallback,
                                                                       PostInDoubt::LookUp lookUp)
{
    WritePath::Write write;
    write.send = std::move(send);
    write.fallback = std::move(fallback);
    write.lookUp = std::move(lookUp);
    return runWrite(std::move(write));
}

QCoro::Task<std::optional<QVariant>> SystemFeatureController::runWrite(WritePath::Write write)
{
    if (!write.lookUp)
        write.lookUp = [this] { return lookUpByLoading(); };
    // The path is the page's own: gone with it, it never calls back.
    return m_writes->runShown(std::move(write), [this](const QString &failure) { showError(failure); });
}

QCoro::Task<PostInDoubt::Found> SystemFeatureController::lookUpByLoading()
{
    const QPointer<SystemFeatureController> self(this);
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
    // load() returns no result, so its outcome is read from the two error texts. An m_error left
    // from before the load also gives unknown, unless the subclass's load clears it.
    if (!self || !m_error.isEmpty() || loadFailed())
        co_return PostInDoubt::Found::unknown;
    co_return PostInDoubt::Found::shown;
}

QString systemFieldText(const QVariant &value)
{
    return systemTextForm(value);
}
