#pragma once

#include "core/network/http_client.h"

class SessionStore;

// Puts the current server address and the bearer token on each request.
class AuthInterceptor : public HttpInterceptor
{
public:
    // Request flag: the session generation the request was sent under.
    static constexpr const char *kSessionGenerationFlag = "sessionGeneration";

    explicit AuthInterceptor(std::shared_ptr<SessionStore> session);
    void onRequest(HttpRequest &request) override;

private:
    bool tenantsOrigin(const HttpRequest &request);

    std::shared_ptr<SessionStore> m_session;
    // Whether a path under this server address stays on its origin, worked
    // out once per address rather than from two parsed URLs per request.
    QString m_originBase;
    bool m_originBaseSame = false;
    // The Authorization value of the last token, rebuilt when the token changes.
    QString m_bearerToken;
    QByteArray m_bearer;
};
