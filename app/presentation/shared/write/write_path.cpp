/*
 * Runs one write at a time and turns its reply into an Outcome. run() takes the busy lease, lets
 * PostInDoubt decide whether to send, awaits the request, then clears the running state and notes
 * a failure or a stop. runShown() adds the display of failures, and mayStart() puts the question
 * of a doubt earlier. run(), runShown() and askToStop() check a QPointer after their waits, since
 * the path may have been deleted meanwhile.
 */
#include "presentation/shared/write/write_path.h"

#include "core/session/running_jobs.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPushButton>

#include <QPointer>

WritePath::WritePath(QObject *parent)
    : QObject(parent)
    , m_doubt(new PostInDoubt(this))
    , m_stop(new RequestStop(this))
{
    connect(m_doubt, &PostInDoubt::changed, this, &WritePath::changed);
    connect(m_doubt, &PostInDoubt::taken, this, &WritePath::taken);
}

WritePath *WritePath::of(QObject *owner)
{
    // Direct children only, so the path of a nested widget is not mistaken for the owner's.
    if (auto *path = owner->findChild<WritePath *>(QString(), Qt::FindDirectChildrenOnly))
        return path;
    return new WritePath(owner);
}

std::optional<BusyLease> WritePath::lease()
{
    if (m_doubt->lookingUp())
        return std::nullopt;
    return BusyLease::take(this, m_busy, [this] { emit changed(); });
}

std::function<void(qint64, qint64)> WritePath::uploadProgress()
{
    const QPointer<WritePath> self(this);
    return [self](qint64 sent, qint64 total) {
        // A late report, after the path is gone or the write has ended, is dropped and cannot
        // refill the cleared counters.
        if (!self || !self->m_busy)
            return;
        // A page redraws per percent, not per chunk.
        const auto percent = [](qint64 part, qint64 whole) { return whole > 0 ? part * 100 / whole : -1; };
        // With a total of 1000, going from 300 to 305 bytes stays at 30 percent and emits nothing;
        // 310 makes 31 and does. A total of 0 counts as -1, which avoids dividing by zero.
        const bool redraw = total != self->m_uploadTotal
            || percent(sent, total) != percent(self->m_uploadSent, self->m_uploadTotal);
        self->m_uploadSent = sent;
        self->m_uploadTotal = total;
        if (redraw)
            emit self->changed();
    };
}

LongJob WritePath::longJob()
{
    LongJob job;
    job.onUploadProgress = uploadProgress();
    job.stop = m_stop;
    return job;
}

void WritePath::stop()
{
    if (!stoppable())
        return;
    // Set before the request is stopped, so that run() finds it when the request ends and reports
    // an unknown outcome.
    m_stopped = true;
    m_stop->stop();
}

QCoro::Task<void> WritePath::askToStop()
{
    if (!stoppable())
        co_return;
    const QPointer<WritePath> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    auto *dialog = new ConfirmDialog(t.writeStopTitle(), m_running + QStringLiteral("\n\n") + t.writeStopQuestion());
    dialog->setObjectName(QStringLiteral("writeStopDialog"));
    dialog->confirmButton()->setText(t.writeStop());
    // Escape keeps the job running.
    dialog->cancelButton()->setText(t.writeKeepWaiting());
    // The job ended meanwhile: there is nothing left to stop or to ask about.
    connect(this, &WritePath::changed, dialog, [this, dialog] {
        if (!stoppable())
            dialog->reject();
    });
    QCoro::Task<bool> asked = systemConfirm(dialog);
    const bool confirmed = co_await std::move(asked);
    if (self && confirmed)
        stop();
}

QCoro::Task<bool> WritePath::mayStart()
{
    if (busy())
        co_return false;
    // Choosing to send again ends the doubt here, so run() does not ask a second time.
    QCoro::Task<bool> asked = m_doubt->mayPost();
    co_return co_await std::move(asked);
}

QCoro::Task<WritePath::Outcome> WritePath::run(Write write)
{
    Outcome outcome;
    const QPointer<WritePath> self(this);
    // The lease is held during the question as well as the request, so a second press cannot open
    // another dialog or send twice.
    auto busy = lease();
    if (!busy)
        co_return outcome;
    m_running = write.running;
    m_name = write.name;
    m_uploadSent = 0;
    m_uploadTotal = 0;
    m_ended.clear();
    emit changed();
    // The look-up of this write, should its answer not come.
    if (!m_doubt->inDoubt())
        m_doubt->setLookUp(write.lookUp);
    QCoro::Task<bool> asked = m_doubt->mayPost();
    const bool send = co_await std::move(asked);
    if (!self || !send)
        co_return outcome;
    // Until the user agreed to send, an earlier write's look-up stayed in place for the question;
    // from here a doubt is about this write.
    m_doubt->setLookUp(write.lookUp);
    outcome.sent = true;
    // Noted before sending, because afterwards a write that never had an owner and one whose owner
    // was deleted both show a null pointer.
    const bool owned = !write.owner.isNull();
    m_stop->reset();
    m_stopped = false;
    m_sending = true;
    emit changed();
    // A long job is the session's while it runs: ending the session asks about it.
    const int job = m_running.isEmpty() ? 0 : RunningJobs::instance().add(m_running, [self] {
        if (self)
            self->stop();
    });
    QCoro::Task<ApiResult<QVariant>> request = write.send();
    const ApiResult<QVariant> result = co_await std::move(request);
    // Removed before the self check, so a finished job leaves the registry even when its path was
    // deleted.
    if (job)
        RunningJobs::instance().remove(job);
    if (!self)
        co_return outcome;
    m_sending = false;
    m_running.clear();
    m_name.clear();
    m_uploadSent = 0;
    m_uploadTotal = 0;
    // A success that arrives after a stop still counts as a success and raises no doubt.
    if (result.isSuccess()) {
        outcome.value = result.value();
    } else {
        outcome.error = result.error();
        // Stopped, it may have been done all the same, whatever the failure says.
        outcome.failure = m_stopped ? m_doubt->noteStopped() : m_doubt->noteFailure(result.error(), write.fallback);
        // In doubt the unknown outcome's text is kept, since the plain fallback would hide that
        // the write may have been done.
        if (write.fallbackOnly && !m_doubt->inDoubt())
            outcome.failure = write.fallback;
    }
    m_stopped = false;
    if (owned && !write.owner)
        tellEnding(outcome, write.doneText);
    // Released once the state and the doubt are settled, so the next write starts from cleared
    // fields.
    busy->release();
    co_return outcome;
}

void WritePath::tellEnding(const Outcome &outcome, const std::function<QString(const QVariant &)> &doneText)
{
    // In doubt, the banner says it; a success without words of its own says nothing.
    if (m_doubt->inDoubt())
        return;
    // ok() means a value is present, which makes the dereference valid.
    m_ended = outcome.ok() ? (doneText ? doneText(*outcome.value) : QString()) : outcome.failure;
    if (!m_ended.isEmpty())
        Utils::showSnackBar(m_ended, outcome.ok() ? SnackBarType::success : SnackBarType::error);
}

QCoro::Task<std::optional<QVariant>> WritePath::runShown(Write write, ShowFailure showFailure)
{
    const QPointer<WritePath> self(this);
    QCoro::Task<Outcome> running = run(std::move(write));
    const Outcome done = co_await std::move(running);
    // Nothing sent gives no answer and no message; a caller cannot tell it from a failure by the
    // result alone.
    if (!self || !done.sent)
        co_return std::nullopt;
    if (!done.ok()) {
        if (showFailure)
            showFailure(done.failure);
        else
            failed(done);
        co_return std::nullopt;
    }
    co_return done.value;
}

bool WritePath::failed(const Outcome &outcome)
{
    if (outcome.ok())
        return false;
    // A write that was never sent also returns true, but without a snack bar, as there is no
    // failure text to show.
    if (outcome.sent)
        Utils::showSnackBar(outcome.failure, SnackBarType::error);
    return true;
}

QCoro::Task<PostInDoubt::Found> WritePath::shownAfter(QCoro::Task<void> reload)
{
    // The task is taken by value, so this coroutine's frame keeps it until the reload ends.
    co_await std::move(reload);
    co_return PostInDoubt::Found::shown;
}
