#include "core/network/interceptor/auth_interceptor.h"

#include "core/session/session_store.h"

AuthInterceptor::AuthInterceptor(std::shared_ptr<SessionStore> session)
    : m_session(std::move(session))
{
}

void AuthInterceptor::onRequest(HttpRequest &request)
{
    // The session the request goes out under: a 401 it earns belongs to that session only.
    static const QString generationFlag = QLatin1String(kSessionGenerationFlag);
    request.extra.insert(generationFlag, m_session->generation());
    if (m_session->baseUrl && !m_session->baseUrl->isEmpty())
        request.baseUrl = *m_session->baseUrl;
    const bool noToken = request.path.contains(QLatin1String("/auth/login"))
        || request.path.contains(QLatin1String("/auth/refresh"))
        || request.path.contains(QLatin1String("/auth/branding"));
    // An absolute URL of another origin is not the tenant's: the token stays home.
    const bool tenants = tenantsOrigin(request);
    if (!noToken && tenants && m_session->accessToken && !m_session->accessToken->isEmpty()) {
        const QString &token = *m_session->accessToken;
        if (m_bearer.isNull() || m_bearerToken != token) {
            m_bearerToken = token;
            m_bearer = "Bearer " + token.toUtf8();
        }
        static const QByteArray authorization = QByteArrayLiteral("Authorization");
        request.setHeader(authorization, m_bearer);
    }
    static const QByteArray contentType = QByteArrayLiteral("Content-Type");
    static const QByteArray accept = QByteArrayLiteral("Accept");
    static const QByteArray json = QByteArrayLiteral("application/json");
    if (!request.hasHeader(contentType))
        request.setHeader(contentType, json);
    if (!request.hasHeader(accept))
        request.setHeader(accept, json);
}

bool AuthInterceptor::tenantsOrigin(const HttpRequest &request)
{
    if (!m_session->baseUrl)
        return false;
    const QString &tenant = *m_session->baseUrl;
    const bool absolute = request.path.startsWith(QLatin1String("http://"))
        || request.path.startsWith(QLatin1String("https://"));
    if (absolute || request.baseUrl != tenant)
        return HttpClient::isSameOrigin(HttpClient::resolveUrl(request), QUrl(tenant));
    // A relative path goes after a slash, so it cannot reach the address's
    // host or port: every such path shares the origin of the address itself.
    if (m_originBase.isNull() || m_originBase != tenant) {
        HttpRequest root;
        root.baseUrl = tenant;
        root.path = QStringLiteral("/");
        m_originBase = tenant;
        m_originBaseSame = HttpClient::isSameOrigin(HttpClient::resolveUrl(root), QUrl(tenant));
    }
    return m_originBaseSame;
}
