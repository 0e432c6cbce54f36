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
// saved credentials of the same server. Callers that overlap share one renewal.
class SessionRenewalService
{
public:
    explicit SessionRenewalService(std::shared_ptr<SessionStore> session);

    QCoro::Task<bool> renew();

private:
    QCoro::Task<bool> refresh();
    QCoro::Task<bool> silentSignIn();

    std::shared_ptr<SessionStore> m_session;
    std::shared_ptr<RenewalRun> m_running;
};
