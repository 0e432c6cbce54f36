#include "core/network/interceptor/error_interceptor.h"

#include "core/container/get_it.h"
#include "core/network/interceptor/auth_interceptor.h"
#include "core/permissions/permission_service.h"
#include "core/session/logout_navigation.h"
#include "core/session/session_renewal_service.h"
#include "core/session/session_store.h"

#include <QTimer>

using namespace std::chrono_literals;

ErrorInterceptor::ErrorInterceptor(std::shared_ptr<SessionStore> session,
                                   std::shared_ptr<SessionRenewalService> renewal)
    : m_session(std::move(session))
    , m_renewal(std::move(renewal))
{
}

QCoro::Task<HttpOutcome> ErrorInterceptor::onError(HttpFailure failure)
{
    co_await m_queue.enter();
    HttpOutcome outcome = co_await handle(std::move(failure));
    m_queue.leave();
    co_return outcome;
}

QCoro::Task<HttpOutcome> ErrorInterceptor::handle(HttpFailure failure)
{
    HttpOutcome passOn;
    const int status = failure.response ? failure.response->status : 0;
    const QString &path = failure.request.path;
    const bool exempt = path.contains(QLatin1String("/auth/login"))
        || path.contains(QLatin1String("/auth/refresh"))
        || path.contains(QLatin1String("/auth/change-password"))
        || path.contains(QLatin1String("/auth/logout"));
    // A 401 earned under a session that has ended since (signed out, another
    // user signed in) is that session's business: no renewal, no replay
    // with the newer token, no sign-out of the newer session.
    const QVariant sentUnder = failure.request.extra.value(QLatin1String(AuthInterceptor::kSessionGenerationFlag));
    const quint64 generation = sentUnder.isValid() ? sentUnder.toULongLong() : m_session->generation();
    if (status != 401 || failure.request.extra.value(QStringLiteral("retried")).toBool() || exempt
        || m_loggingOut || generation != m_session->generation()) {
        passOn.failure = std::move(failure);
        co_return passOn;
    }

    const bool renewed = co_await m_renewal->renew();
    if (m_session->generation() != generation) {
        passOn.failure = std::move(failure);
        co_return passOn;
    }
    if (!renewed) {
        _forceLogout();
        passOn.failure = std::move(failure);
        co_return passOn;
    }

    HttpClientOptions options;
    options.baseUrl = m_session->baseUrl.value_or(QString());
    options.connectTimeout = 15s;
    options.receiveTimeout = 20s;
    options.totalTimeout = 2min;
    const QByteArray bearer = "Bearer " + m_session->accessToken.value_or(QString()).toUtf8();
    options.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    HttpClient replayClient(options);
    HttpRequest replay = failure.request;
    replay.extra.insert(QStringLiteral("retried"), true);
    replay.baseUrl = options.baseUrl;
    // The renewed token goes only where a first request's token goes: to the
    // tenant's origin, never to an address that left it.
    if (HttpClient::isSameOrigin(HttpClient::resolveUrl(replay), QUrl(options.baseUrl)))
        replay.setHeader("Authorization", bearer);
    else
        replay.headers.remove("Authorization");
    // The replay's own outcome goes back, so a failed replay reports its own reason.
    co_return co_await replayClient.sendRaw(replay);
}

void ErrorInterceptor::_forceLogout()
{
    if (m_loggingOut)
        return;
    m_loggingOut = true;
    runForcedLogout();
}

QCoro::Task<void> ErrorInterceptor::runForcedLogout()
{
    const quint64 generation = m_session->generation();
    const QString refresh = m_session->refreshToken.value_or(QString()).trimmed();
    const QString base = m_session->baseUrl.value_or(QString()).trimmed();
    const QString access = m_session->accessToken.value_or(QString());
    // Taken before anything is awaited: the form still shows what was typed.
    if (m_session->user)
        m_session->drafts().keep(base, m_session->user->userid, m_session->user->loginname);
    if (!refresh.isEmpty() && !base.isEmpty()) {
        HttpClientOptions options;
        options.baseUrl = base;
        options.connectTimeout = 8s;
        options.receiveTimeout = 8s;
        options.totalTimeout = 20s;
        options.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
        if (!access.isEmpty())
            options.headers.insert("Authorization", "Bearer " + access.toUtf8());
        HttpClient client(options);
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/auth/logout");
        request.data = QVariantMap{{QStringLiteral("refreshToken"), refresh}};
        co_await client.sendRaw(request);
    }
    // Someone signed in while the server was asked: that session stays.
    if (m_session->generation() != generation) {
        m_session->drafts().drop();
        m_loggingOut = false;
        co_return;
    }
    if (getIt.isRegistered<PermissionService>())
        getIt.get<PermissionService>()->clear();
    co_await m_session->clearSessionKeepCredentials();
    QTimer::singleShot(0, [this] {
        if (LogoutNavigation::goToLogin)
            LogoutNavigation::goToLogin();
        m_loggingOut = false;
    });
}
