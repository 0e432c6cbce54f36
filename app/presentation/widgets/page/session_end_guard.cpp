/*
 * Holds a window's close, or a sign-out, while jobs run, and lets it go on only after a yes in a
 * dialog. The filter on the window refuses the close event at once, because the answer comes later
 * through a coroutine, and on a yes the coroutine closes the window a second time. Both paths end
 * in mayEndSession, which shares one flag so that a single question is open at a time.
 */
#include "presentation/widgets/page/session_end_guard.h"

#include "core/error_hooks.h"
#include "core/session/running_jobs.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/sheets/system_confirm.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {
// Holds a window's close while a job runs, until the user has answered.
class CloseGuard : public QObject
{
public:
    explicit CloseGuard(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // With no job running the close passes straight through, without a question.
        if (watched != m_window || event->type() != QEvent::Close || m_agreed
            || RunningJobs::instance().texts().isEmpty())
            return QObject::eventFilter(watched, event);
        event->ignore();
        fireAndForget(askThenClose(this));
        return true;
    }

private:
    // The guard is a child of the window and can die with it while the question is open; the
    // QPointer, held by value in the coroutine, then reads null.
    static QCoro::Task<void> askThenClose(QPointer<CloseGuard> guard)
    {
        QCoro::Task<bool> asked = mayEndSession(SessionEnding::closeWindow);
        const bool close = co_await std::move(asked);
        if (!close || !guard || !guard->m_window)
            co_return;
        // Lets the close() below through the filter, which would otherwise ask again.
        guard->m_agreed = true;
        guard->m_window->close();
        // Closing may have deleted the guard. If it lives on, the next close has to ask anew.
        if (guard)
            guard->m_agreed = false;
    }

    QPointer<QWidget> m_window;
    bool m_agreed = false;
};

bool g_asking = false;
} // namespace

QCoro::Task<bool> mayEndSession(SessionEnding ending)
{
    const QStringList jobs = RunningJobs::instance().texts();
    if (jobs.isEmpty())
        co_return true;
    // One question at a time: a second close or sign-out waits for its answer.
    if (g_asking)
        co_return false;
    g_asking = true;
    const AppLocalizations &t = AppLocalizations::of();
    const bool signingOut = ending == SessionEnding::signOut;
    auto *dialog = new ConfirmDialog(t.jobsRunningTitle(),
                                     jobs.join(QStringLiteral("\n")) + QStringLiteral("\n\n")
                                         + (signingOut ? t.jobsSignOutQuestion() : t.jobsCloseQuestion()));
    dialog->setObjectName(QStringLiteral("sessionJobsDialog"));
    dialog->confirmButton()->setText(signingOut ? t.jobsSignOut() : t.jobsClose());
    // Escape keeps the session and its jobs.
    dialog->cancelButton()->setText(t.writeKeepWaiting());
    QCoro::Task<bool> asked = systemConfirm(dialog);
    const bool confirmed = co_await std::move(asked);
    g_asking = false;
    // Only after a yes; a no leaves every job running.
    if (confirmed)
        RunningJobs::instance().stopAll();
    co_return confirmed;
}

void guardSessionWindow(QWidget *window)
{
    if (window)
        new CloseGuard(window);
}
