#pragma once

#include "core/network/async_turnstile.h"
#include "core/network/http_client.h"

class SessionStore;
class SessionRenewalService;

// Answers an expired session (401) by renewing it once and replaying the
// request; when renewal fails it forces a logout to the sign-in page.
// Failures are handled one at a time, in the order they arrive.
class ErrorInterceptor : public HttpInterceptor
{
public:
    ErrorInterceptor(std::shared_ptr<SessionStore> session, std::shared_ptr<SessionRenewalService> renewal);

    QCoro::Task<HttpOutcome> onError(HttpFailure failure) override;

    bool loggingOut() const { return m_loggingOut; }

private:
    QCoro::Task<HttpOutcome> handle(HttpFailure failure);
    void _forceLogout();
    QCoro::Task<void> runForcedLogout();

    std::shared_ptr<SessionStore> m_session;
    std::shared_ptr<SessionRenewalService> m_renewal;
    AsyncTurnstile m_queue;
    bool m_loggingOut = false;
};
