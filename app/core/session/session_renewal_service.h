#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

class SessionStore;

// One renewal in flight; callers that arrive later wait for its end.
class RenewalRun : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    bool result = false;
    quint64 generation = 0; // the session it renews
    void finish(bool ok)
    {
        done = true;
        result = ok;
        emit finished(ok);
    }
signals:
    void finished(bool ok);
};

// Renews an expired session: refresh first, then a silent sign-in with the
// saved credentials of the same server. Callers that overlap share one
// renewal, as long as they renew the same session.
class SessionRenewalService
{
public:
    explicit SessionRenewalService(std::shared_ptr<SessionStore> session);

    QCoro::Task<bool> renew();

private:
    // Both give false without writing when the session they renew has ended
    // (signed out, or another sign-in) by the time the server answers.
    QCoro::Task<bool> refresh(quint64 generation);
    QCoro::Task<bool> silentSignIn(quint64 generation);

    std::shared_ptr<SessionStore> m_session;
    std::shared_ptr<RenewalRun> m_running;
};
