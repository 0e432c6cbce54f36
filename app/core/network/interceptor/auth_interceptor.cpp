#include "core/network/interceptor/auth_interceptor.h"

#include "core/session/session_store.h"

AuthInterceptor::AuthInterceptor(std::shared_ptr<SessionStore> session)
    : m_session(std::move(session))
{
}

void AuthInterceptor::onRequest(HttpRequest &request)
{
    // The session the request goes out under: a 401 it earns belongs to that session only.
    request.extra.insert(QLatin1String(kSessionGenerationFlag), m_session->generation());
    if (m_session->baseUrl && !m_session->baseUrl->isEmpty())
        request.baseUrl = *m_session->baseUrl;
    const bool noToken = request.path.contains(QLatin1String("/auth/login"))
        || request.path.contains(QLatin1String("/auth/refresh"))
        || request.path.contains(QLatin1String("/auth/branding"));
    // An absolute URL of another origin is not the tenant's: the token stays home.
    const bool tenants = m_session->baseUrl
        && HttpClient::isSameOrigin(HttpClient::resolveUrl(request), QUrl(*m_session->baseUrl));
    if (!noToken && tenants && m_session->accessToken && !m_session->accessToken->isEmpty())
        request.setHeader("Authorization", "Bearer " + m_session->accessToken->toUtf8());
    if (!request.hasHeader("Content-Type"))
        request.setHeader("Content-Type", "application/json");
    if (!request.hasHeader("Accept"))
        request.setHeader("Accept", "application/json");
}
