#pragma once

#include "core/navigation/page_controller.h"
#include "core/network/error_response.h"
#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <optional>

// Base of the administration pages' controllers: the loading, busy and error
// state, the load started when the controller is made, reload, the permission
// test, the one way failures reach the user and the write path every write
// of the page goes through.
class SystemFeatureController : public PageController
{
    Q_OBJECT
public:
    explicit SystemFeatureController(QObject *parent = nullptr);

    // The page's data is loading; a page opens in this state.
    bool loading() const { return m_loading; }
    // A write runs: the action buttons show it and ignore presses.
    bool busy() const;
    // The page's writes: one at a time, with the doubt step.
    WritePath *writes() const { return m_writes; }
    // The session's path of the page's long jobs (SessionJobs), shared by
    // every page of their kind; none when the page runs no job.
    WritePath *jobs() const { return m_jobs; }
    // The last text showError showed; a load clears it.
    QString error() const { return m_error; }
    // What the page shows and writes from did not load: the page shows why,
    // with Retry, in place of its content, so nothing is written from what
    // was never read. The next load clears it.
    bool loadFailed() const { return !m_loadError.isEmpty(); }
    const QString &loadError() const { return m_loadError; }

    void onInit() override;
    // Loads the page's data; sets loading at its start and end.
    virtual QCoro::Task<void> load() = 0;
    QCoro::Task<void> reload();

    // The user's level for the action is 0 or not recorded.
    static bool canAction(const QString &resource, const QString &action);

    // Stores the text in error and shows it in an error snack bar.
    void showError(const QString &text);
    void showError(const ErrorResponse &failure);
    // The text showError shows: the given one, else "Error".
    static QString errorText(const QString &text);
    // The server's message, else "Error".
    static QString errorText(const ErrorResponse &failure);

protected:
    // On: a load starts, and an earlier failed one is forgotten.
    void setLoading(bool on);
    void clearError();
    // A read the page cannot stand without failed (loadFailed).
    void failLoad(const ErrorResponse &failure);
    // It came after all (a later read of the same data).
    void clearLoadFailure();
    // Sends a write of the page on its write path: the answer, or none when
    // nothing was sent or it failed (the failure shown, fallback when the
    // server gives no message). Unanswered, it is looked up with lookUp,
    // else by loading the page again.
    QCoro::Task<std::optional<QVariant>> runWrite(WritePath::Send send, QString fallback = {},
                                                  PostInDoubt::LookUp lookUp = {});
    QCoro::Task<std::optional<QVariant>> runWrite(WritePath::Write write);
    // The page's data read again, for the user to judge what the server holds.
    QCoro::Task<PostInDoubt::Found> lookUpByLoading();
    // The page's long jobs run on the session's path of kind: busy() and
    // changed() follow it too, and the look-ups of its jobs show what they
    // read on this page.
    void useJobs(const QString &kind);
    // Runs a long job on that path, owned by this page: the answer, or none
    // when nothing was sent or it failed (the failure shown). Its success
    // says write.doneText. Its look-up must not touch the page: the page may
    // be gone by the time the user looks the job up from another.
    QCoro::Task<std::optional<QVariant>> runJob(WritePath::Write write);

private:
    bool m_loading = true;
    WritePath *m_writes;
    WritePath *m_jobs = nullptr;
    QString m_error;
    QString m_loadError;
};

// A server value as a text field shows it: "" for none, a number in decimal.
QString systemFieldText(const QVariant &value);
