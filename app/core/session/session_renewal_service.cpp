/*
 * Renews a session in two stages over HTTP: refresh() trades the refresh token for a new pair, and
 * silentSignIn() posts the saved credentials when that fails. renew() is the way in and lets
 * overlapping callers share one run. The store's generation, read at the start, is passed down and
 * compared again after each server answer, so an answer for an ended session is never written.
 */
#include "core/session/session_renewal_service.h"

#include "core/network/http_client.h"
#include "core/session/auth_models.h"
#include "core/session/session_store.h"

#include <QCoroSignal>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {
// Sets no token header: the refresh token and the credentials travel in the request body.
HttpClientOptions bareOptions(const QString &baseUrl)
{
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.connectTimeout = 12s;
    options.receiveTimeout = 12s;
    options.totalTimeout = 30s;
    options.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    return options;
}

// A value of another kind reads as empty text: the number 5 gives "", not "5", so the callers'
// isEmpty() checks cover missing and mistyped fields alike.
QString textOf(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}
} // namespace

SessionRenewalService::SessionRenewalService(std::shared_ptr<SessionStore> session)
    : m_session(std::move(session))
{
}

QCoro::Task<bool> SessionRenewalService::renew()
{
    const quint64 generation = m_session->generation();
    if (m_running && m_running->generation == generation) {
        // This copy keeps the run alive while waiting, since the caller that started it resets
        // m_running.
        std::shared_ptr<RenewalRun> running = m_running;
        if (!running->done)
            co_await qCoro(running.get(), &RenewalRun::finished);
        co_return running->result;
    }
    auto run = std::make_shared<RenewalRun>();
    run->generation = generation;
    m_running = run;
    bool ok = co_await refresh(generation);
    // refresh() also gives false when the session ended meanwhile; then there is nothing left to
    // sign in for.
    if (!ok && m_session->generation() == generation)
        ok = co_await silentSignIn(generation);
    // A renewal of a newer generation may have taken this place during the awaits; its run must
    // stay.
    if (m_running == run)
        m_running.reset();
    run->finish(ok);
    co_return ok;
}

QCoro::Task<bool> SessionRenewalService::refresh(quint64 generation)
{
    const QString token = m_session->refreshToken.value_or(QString());
    const QString base = m_session->baseUrl.value_or(QString());
    if (token.isEmpty() || base.isEmpty())
        co_return false;
    HttpClient client(bareOptions(base));
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/refresh");
    request.data = QVariantMap{{QStringLiteral("refreshToken"), token}};
    const HttpOutcome outcome = co_await client.sendRaw(request);
    if (!outcome.ok() || outcome.response->data.typeId() != QMetaType::QVariantMap)
        co_return false;
    const QVariantMap body = outcome.response->data.toMap();
    const QString access = textOf(body, QStringLiteral("accessToken"));
    const QString refreshed = textOf(body, QStringLiteral("refreshToken"));
    if (access.isEmpty() || refreshed.isEmpty() || m_session->generation() != generation)
        co_return false;
    co_await m_session->updateTokens(access, refreshed);
    co_return true;
}

QCoro::Task<bool> SessionRenewalService::silentSignIn(quint64 generation)
{
    // The saved credentials belong to the stored server address: the store
    // drops them whenever that address changes, so they never go elsewhere.
    if (!m_session->hasRenewCredentials())
        co_return false;
    const QString base = *m_session->baseUrl;
    HttpClient client(bareOptions(base));
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/login");
    request.data = LoginRequest{*m_session->loginname, *m_session->password, m_session->rememberMe}.toJson();
    const HttpOutcome outcome = co_await client.sendRaw(request);
    if (!outcome.ok() || outcome.response->data.typeId() != QMetaType::QVariantMap)
        co_return false;
    try {
        const LoginResponse response = LoginResponse::fromJson(outcome.response->data.toMap());
        if (response.accessToken.isEmpty() || response.refreshToken.isEmpty()
            || m_session->generation() != generation)
            co_return false;
        // The final true marks a renewal: the generation and the kept draft stay as they are.
        co_await m_session->saveSession(response.accessToken, base, response.refreshToken,
                                        response.user.toSessionUser(), true);
        co_return true;
    } catch (const std::invalid_argument &) {
        co_return false;
    }
}
