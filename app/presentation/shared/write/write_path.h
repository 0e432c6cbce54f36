#pragma once

#include "core/async/busy_lease.h"
#include "core/network/api_result.h"
#include "core/network/api_service.h"
#include "presentation/shared/write/post_in_doubt.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Every write that is not a form's save (a list's inline create, a sheet, a
// long server job) runs here: one at a time and busy while out. After an
// answer that never came (a time-out, a dropped connection, a gateway's 502
// or 504, a job the user stopped) nothing more is sent until the user has
// looked it up or confirmed to send again.
//
//   WritePath::Outcome done = co_await m_writes->run({send, lookUp});
//   if (!self || !done.sent) co_return;
class WritePath : public QObject
{
    Q_OBJECT
public:
    // Starts the request. A plain function returning the task, not a
    // coroutine lambda: the captures of one would not outlive the call.
    using Send = std::function<QCoro::Task<ApiResult<QVariant>>()>;

    struct Write
    {
        Send send;
        // Reads what the write changes (the list again, the newest backup,
        // the periods' flags); none: the doubt is settled only by sending again.
        PostInDoubt::LookUp lookUp;
        // What the page says while a long job runs; empty for a quick write.
        QString running;
        // The failure's text when the server gives none.
        QString fallback;
        // The fallback shown whatever the server says (the outcome unknown aside).
        bool fallbackOnly = false;
        // Which write it is, while it runs (a page's buttons show their own).
        QString name;
        // The page that started it. When it is gone by the end (the user left
        // it), the path itself says how the write ended: a snack bar, and the
        // line its status shows until the next write.
        QPointer<QObject> owner;
        // What the write's success says, from its answer; a plain function
        // of the answer, since the page may be gone by then.
        std::function<QString(const QVariant &answer)> doneText;
    };

    struct Outcome
    {
        // False when nothing was sent: busy, or the user chose to look it up.
        bool sent = false;
        std::optional<QVariant> value;
        std::optional<ErrorResponse> error;
        // What to show for a failure: the unknown outcome when the write is
        // in doubt, else the server's message or the fallback.
        QString failure;
        bool ok() const { return value.has_value(); }
    };

    explicit WritePath(QObject *parent = nullptr);
    // The owner's one write path (a sheet's, a list's), made on first use.
    static WritePath *of(QObject *owner);

    // A write or a look-up runs: presses do nothing meanwhile.
    bool busy() const { return m_busy || m_doubt->lookingUp(); }
    // The running job's text; empty when none runs.
    QString running() const { return m_busy ? m_running : QString(); }
    // The running write's name; empty when none runs.
    QString runningName() const { return m_busy ? m_name : QString(); }
    // How the last write ended while its page was away; empty when it was
    // seen, and cleared by the next write.
    QString ended() const { return m_ended; }
    // A long job's request is out and can be stopped.
    bool stoppable() const { return m_sending && !m_running.isEmpty(); }
    // Ends the running job's request: the outcome is unknown, so the doubt
    // step follows. Nothing when no job's request is out.
    void stop();
    // Asks the user first, then stops.
    QCoro::Task<void> askToStop();
    // The options of a long job sent on this path: its upload shown, and
    // stopped by stop().
    LongJob longJob();
    bool inDoubt() const { return m_doubt->inDoubt(); }
    PostInDoubt *doubt() const { return m_doubt; }
    // The running job's body going out: bytes sent and total (0: no upload).
    qint64 uploadSent() const { return m_uploadSent; }
    qint64 uploadTotal() const { return m_uploadTotal; }

    QCoro::Task<Outcome> run(Write write);
    // Before a write the user has still to fill in (a file to pick): true to
    // go on. Busy, no; in doubt it asks first, as run() would, so that a lost
    // answer is looked up before anything more is chosen.
    QCoro::Task<bool> mayStart();
    // run(), its failure shown (by showFailure, which the path's owner gives;
    // else in an error snack bar): the answer, or none when nothing was
    // sent, it failed or the path went meanwhile.
    using ShowFailure = std::function<void(const QString &failure)>;
    QCoro::Task<std::optional<QVariant>> runShown(Write write, ShowFailure showFailure = {});
    // Reports an upload's progress to this path (a LongJob's onUploadProgress).
    std::function<void(qint64 sent, qint64 total)> uploadProgress();

    // True when the write ended without a value: nothing was sent, or it
    // failed (its failure shown in an error snack bar).
    static bool failed(const Outcome &outcome);
    // A look-up that reads the list again and shows it: the user judges.
    static QCoro::Task<PostInDoubt::Found> shownAfter(QCoro::Task<void> reload);

signals:
    void changed();
    // A look-up found the write done: the owner ends as after a success.
    void taken();

private:
    // Busy while a write runs; none while one runs or a look-up settles a doubt.
    std::optional<BusyLease> lease();
    // The write's page went while it ran: says how it ended.
    void tellEnding(const Outcome &outcome, const std::function<QString(const QVariant &)> &doneText);

    PostInDoubt *m_doubt;
    RequestStop *m_stop;
    bool m_busy = false;
    bool m_sending = false;
    bool m_stopped = false;
    QString m_running;
    QString m_name;
    QString m_ended;
    qint64 m_uploadSent = 0;
    qint64 m_uploadTotal = 0;
};
