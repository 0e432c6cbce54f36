/*
 * Holds the session in memory and mirrors it into two stores: entries named by isSecureEntry() go
 * to the secure store, the others to the plain settings. load() fills the fields at start and
 * drops secrets bound to another server address. The saving and clearing methods change the fields
 * before they await a store, so code that runs during the wait already sees the new state. A new
 * sign-in, a sign-out or a change of server raises the generation, by which work spanning an await
 * can tell that its session is over.
 */
#include "core/session/session_store.h"

#include "core/async/async_bell.h"
#include "core/container/app_plugins.h"
#include "core/log/log_service.h"
#include "secure_store_plugin.h"
#include "settings_store_plugin.h"
#include "web_view_plugin.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QUrl>

#include <stdexcept>

namespace {
const QString kBaseUrlKey = QStringLiteral("accounting_base_url");
const QString kRememberMeKey = QStringLiteral("remember_me");
const QString kAccessToken = QStringLiteral("access_token");
const QString kRefreshToken = QStringLiteral("refresh_token");
const QString kSessionUser = QStringLiteral("session_user");
const QString kSavedLogin = QStringLiteral("saved_loginname");
const QString kSavedPassword = QStringLiteral("saved_password");
// The server address the stored secrets were saved for, kept beside them in
// the secure store: an address edited in the plain settings cannot take them.
const QString kSecretsServer = QStringLiteral("secrets_server");

// Empty text counts as missing, so an entry stored as "" gives neither a session nor credentials.
bool present(const std::optional<QString> &v)
{
    return v && !v->isEmpty();
}

// A missing key and a JSON null both give the fallback, while text or a boolean throws. A fraction
// is cut off: 7.9 gives 7.
int readInt(const QJsonObject &json, const QString &key, int fallback)
{
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble())
        throw std::invalid_argument("not a number");
    return int(v.toDouble());
}

// The answer of a secure-store call that may never come.
template<typename T>
struct VaultAnswer
{
    std::optional<T> value;
    // Deletion goes through the event loop, so letting go of the bell while it is still delivering
    // its signal does not destroy it under the sender.
    std::unique_ptr<AsyncBell, void (*)(AsyncBell *)> done{new AsyncBell, [](AsyncBell *o) { o->deleteLater(); }};
};

// Shares ownership of the answer with the waiter: a call that ends after the limit still writes
// into live memory, though nobody reads it any more.
template<typename T>
QCoro::Task<void> collectVaultAnswer(QCoro::Task<T> call, std::shared_ptr<VaultAnswer<T>> answer)
{
    answer->value = co_await std::move(call);
    answer->done->ring();
}

// The call's answer, or none when it takes longer than limit; a late call
// carries on in the background.
template<typename T>
QCoro::Task<std::optional<T>> vaultWithin(QCoro::Task<T> call, std::chrono::milliseconds limit)
{
    auto answer = std::make_shared<VaultAnswer<T>>();
    // Deliberately not awaited: the task starts at once and runs on by itself, which leaves this
    // coroutine free to stop waiting at the limit.
    collectVaultAnswer(std::move(call), answer);
    // A call that finished without suspending has already rung the bell; waiting for it now would
    // use up the whole limit.
    if (!answer->value)
        co_await qCoro(answer->done.get(), &AsyncBell::rung, limit);
    co_return answer->value;
}

// Missing and null both give no value, but "" is kept as text; any other kind throws.
std::optional<QString> readText(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw std::invalid_argument("not text");
    return v.toString();
}
} // namespace

SessionUser SessionUser::fromJson(const QJsonObject &json)
{
    SessionUser u;
    // The fallbacks 0 and 1 match the defaults of the struct, so a missing number leaves the field
    // as in a fresh SessionUser.
    u.userid = readInt(json, QStringLiteral("userid"), 0);
    u.loginname = readText(json, QStringLiteral("loginname")).value_or(QString());
    u.fullname = readText(json, QStringLiteral("fullname"));
    u.brid = readInt(json, QStringLiteral("brid"), 1);
    return u;
}

QJsonObject SessionUser::toJson() const
{
    // An absent full name is written as null, which readText() turns back into no value, so a user
    // survives the round trip through the store unchanged.
    return QJsonObject{{QStringLiteral("userid"), userid},
                       {QStringLiteral("loginname"), loginname},
                       {QStringLiteral("fullname"), fullname ? QJsonValue(*fullname) : QJsonValue()},
                       {QStringLiteral("brid"), brid}};
}

QString SessionUser::displayName() const
{
    // A name of spaces only counts as none; a real one is returned as it came, untrimmed.
    if (fullname && !fullname->trimmed().isEmpty())
        return *fullname;
    return loginname;
}

SessionStore::SessionStore(std::shared_ptr<SettingsStorePlugin> settings,
                           std::shared_ptr<SecureStorePlugin> secure)
    : m_settings(std::move(settings))
    , m_secure(std::move(secure))
{
}

// Decides for _vaultRead(), _vaultWrite() and _vaultDelete() alike which store an entry lives in.
// A new secret has to be named here, or it lands in the plain settings; the login name and the
// user JSON do go there.
bool SessionStore::isSecureEntry(const QString &name)
{
    return name == kAccessToken || name == kRefreshToken || name == kSavedPassword || name == kSecretsServer;
}

// Logs on the first failure only; the flag then stays set for the rest of the run.
void SessionStore::noteSecureUnavailable()
{
    if (m_secureUnavailable)
        return;
    m_secureUnavailable = true;
    LogService::log(QStringLiteral("SessionStore"),
                    QStringLiteral("secure store unavailable; secrets kept in memory for this run only"));
}

QStringList SessionStore::staleSecrets() const
{
    return m_settings->value(QLatin1String(kStaleSecretsKey)).toStringList();
}

// Adds or removes one name in the persisted list. The list lives in the plain settings because it
// must be readable when the secure store is not.
void SessionStore::markStale(const QString &name, bool stale)
{
    QStringList names = staleSecrets();
    // Already in the wanted state: nothing is written, and a name never gets in twice.
    if (names.contains(name) == stale)
        return;
    if (stale)
        names.append(name);
    else
        names.removeAll(name);
    if (names.isEmpty())
        m_settings->remove(QLatin1String(kStaleSecretsKey));
    else
        m_settings->setValue(QLatin1String(kStaleSecretsKey), names);
}

void SessionStore::forgetPanelData()
{
    // The web panel keeps its own copy of the tokens.
    if (auto *webView = AppPlugins::get<WebViewPlugin>())
        webView->clearBrowsingData();
}

// The name is taken by value because the coroutine still needs it after suspending, when a
// caller's temporary could be gone.
QCoro::Task<std::optional<QString>> SessionStore::_vaultRead(QString name)
{
    const QString key = QLatin1String(kVaultPrefix) + name;
    if (isSecureEntry(name)) {
        // An entry a sign-out could not remove is gone as far as we are concerned.
        if (!m_secure || m_secureHung || staleSecrets().contains(name))
            co_return std::nullopt;
        const auto result = co_await vaultWithin(m_secure->read(key), secureStoreLimit);
        // One missed limit rules the store out for the run. With the default of 5 seconds, reading
        // the two tokens and the password from a hung store costs 5 seconds, not 15.
        if (!result)
            m_secureHung = true;
        if (!result || result->status == SecureStorePlugin::Status::Unavailable)
            noteSecureUnavailable();
        // An answer that is neither Ok nor Unavailable reads as no value, without marking the
        // store as unavailable.
        if (!result || result->status != SecureStorePlugin::Status::Ok)
            co_return std::nullopt;
        co_return result->value;
    }
    if (!m_settings->contains(key))
        co_return std::nullopt;
    co_return m_settings->getString(key);
}

QCoro::Task<void> SessionStore::_vaultWrite(QString name, QString value)
{
    const QString key = QLatin1String(kVaultPrefix) + name;
    if (isSecureEntry(name)) {
        // A secret never falls back to the plain settings file.
        std::optional<SecureStorePlugin::Status> status;
        // The status stays empty when there is no store, when it hung earlier or when this call
        // runs out of time; an empty status never equals Ok, so all three end in the notice below.
        if (m_secure && !m_secureHung)
            status = co_await vaultWithin(m_secure->write(key, value), secureStoreLimit);
        if (m_secure && !m_secureHung && !status)
            m_secureHung = true;
        // The new value has replaced whatever a failed removal left behind, so the entry may be
        // read again; with its mark kept, _vaultRead() would go on hiding it.
        if (status == SecureStorePlugin::Status::Ok)
            markStale(name, false);
        else
            noteSecureUnavailable();
        co_return;
    }
    m_settings->setValue(key, value);
}

QCoro::Task<void> SessionStore::_vaultDelete(QString name)
{
    const QString key = QLatin1String(kVaultPrefix) + name;
    if (isSecureEntry(name)) {
        if (!m_secure)
            co_return;
        std::optional<SecureStorePlugin::Status> status;
        if (!m_secureHung)
            status = co_await vaultWithin(m_secure->remove(key), secureStoreLimit);
        if (!m_secureHung && !status)
            m_secureHung = true;
        // Any answer other than Unavailable counts as removed; no answer at all does not.
        const bool removed = status && *status != SecureStorePlugin::Status::Unavailable;
        if (!removed)
            noteSecureUnavailable();
        // A secret that may still be there must not sign anyone in at the next start.
        markStale(name, !removed);
        co_return;
    }
    m_settings->remove(key);
}

// The order matters: leftover removals first, then the secrets, then the check of their server,
// and the user last.
QCoro::Task<void> SessionStore::load()
{
    baseUrl = m_settings->contains(kBaseUrlKey) ? std::optional<QString>(m_settings->getString(kBaseUrlKey))
                                                : std::nullopt;
    // Only a web address is ever spoken to, whatever the settings file says.
    if (baseUrl && !isWebAddress(QUrl(*baseUrl)))
        baseUrl.reset();
    rememberMe = m_settings->getBool(kRememberMeKey).value_or(true);
    // staleSecrets() returns a copy, so the marks that _vaultDelete() clears on the way do not
    // disturb the loop. An entry that fails again keeps its mark and is read as missing below.
    for (const QString &stale : staleSecrets())
        co_await _vaultDelete(stale);
    accessToken = co_await _vaultRead(kAccessToken);
    refreshToken = co_await _vaultRead(kRefreshToken);
    loginname = co_await _vaultRead(kSavedLogin);
    password = co_await _vaultRead(kSavedPassword);
    if (present(accessToken) || present(refreshToken) || present(password)) {
        const std::optional<QString> boundServer = co_await _vaultRead(kSecretsServer);
        // The addresses are compared as exact text, and a missing binding counts as a mismatch
        // too: secrets without a known server are not used.
        if (!present(baseUrl) || boundServer != baseUrl) {
            LogService::log(QStringLiteral("SessionStore"),
                            QStringLiteral("stored secrets belong to another server address; dropped"));
            co_await dropStoredSecrets();
        }
    }
    // Read only after the check above, because dropStoredSecrets() deletes this entry as well;
    // read earlier, the user of the dropped session would stay in memory.
    const std::optional<QString> userJson = co_await _vaultRead(kSessionUser);
    if (userJson && !userJson->isEmpty()) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(userJson->toUtf8(), &err);
        // Broken JSON or a field of the wrong kind only costs the stored user; the tokens stay and
        // the start goes on.
        try {
            if (err.error != QJsonParseError::NoError || !doc.isObject())
                throw std::invalid_argument("not an object");
            user = SessionUser::fromJson(doc.object());
        } catch (const std::invalid_argument &) {
            user.reset();
        }
    }
}

QCoro::Task<void> SessionStore::saveSession(QString accessTokenValue, QString baseUrlValue,
                                            QString refreshTokenValue, SessionUser userValue, bool renewal)
{
    // Runs before the first await, so a renewal still out for the previous session finds a changed
    // generation and leaves these fields alone.
    if (!renewal) {
        ++m_generation;
        m_drafts.signedIn(baseUrlValue, userValue.userid, userValue.loginname);
    }
    accessToken = accessTokenValue;
    baseUrl = baseUrlValue;
    refreshToken = refreshTokenValue;
    user = userValue;
    m_settings->setValue(kBaseUrlKey, baseUrlValue);
    // load() accepts the tokens only when this entry equals the base address, so the two have to
    // be saved together.
    co_await _vaultWrite(kSecretsServer, baseUrlValue);
    co_await _vaultWrite(kAccessToken, accessTokenValue);
    co_await _vaultWrite(kRefreshToken, refreshTokenValue);
    QString userJson = QString::fromUtf8(QJsonDocument(userValue.toJson()).toJson(QJsonDocument::Compact));
    co_await _vaultWrite(kSessionUser, std::move(userJson));
}

// Replaces both tokens of the running session; address, user and generation stay, so renewals
// waiting on this generation still match it.
QCoro::Task<void> SessionStore::updateTokens(QString accessTokenValue, QString refreshTokenValue)
{
    accessToken = accessTokenValue;
    refreshToken = refreshTokenValue;
    co_await _vaultWrite(kAccessToken, accessTokenValue);
    co_await _vaultWrite(kRefreshToken, refreshTokenValue);
}

QCoro::Task<void> SessionStore::saveCredentials(QString loginnameValue, QString passwordValue,
                                                bool rememberMeValue)
{
    loginname = loginnameValue;
    password = passwordValue;
    rememberMe = rememberMeValue;
    m_settings->setValue(kRememberMeKey, rememberMeValue);
    if (rememberMeValue) {
        // The saved password is bound to its server just like the tokens, since load() also checks
        // the binding when the password is the only secret found.
        if (present(baseUrl))
            co_await _vaultWrite(kSecretsServer, *baseUrl);
        co_await _vaultWrite(kSavedLogin, loginnameValue);
        co_await _vaultWrite(kSavedPassword, passwordValue);
    } else {
        // Only the stored copies go. The fields set above remain, so silent sign-in still works
        // until the program ends.
        co_await _vaultDelete(kSavedLogin);
        co_await _vaultDelete(kSavedPassword);
    }
}

QCoro::Task<void> SessionStore::updateStoredPassword(QString passwordValue)
{
    password = passwordValue;
    // Without "Remember me" the password lives in memory for this run only.
    if (rememberMe)
        co_await _vaultWrite(kSavedPassword, passwordValue);
}

QCoro::Task<void> SessionStore::saveBaseUrl(QString url)
{
    // Must be worked out before baseUrl is overwritten. A first address, or the same one again, is
    // no change of server and leaves the session alone.
    const bool otherServer = present(baseUrl) && *baseUrl != url;
    baseUrl = url;
    m_settings->setValue(kBaseUrlKey, url);
    if (otherServer) {
        // Tokens and saved credentials belong to the server they came from.
        accessToken.reset();
        refreshToken.reset();
        user.reset();
        ++m_generation;
        forgetPanelData();
        co_await _vaultDelete(kAccessToken);
        co_await _vaultDelete(kRefreshToken);
        co_await _vaultDelete(kSessionUser);
        co_await _vaultDelete(kSecretsServer);
        co_await dropSavedCredentials();
    }
}

// Used by load() before the user is read, hence no reset of the user field. The login name is not
// a secret and stays; the generation does not move.
QCoro::Task<void> SessionStore::dropStoredSecrets()
{
    accessToken.reset();
    refreshToken.reset();
    password.reset();
    co_await _vaultDelete(kAccessToken);
    co_await _vaultDelete(kRefreshToken);
    co_await _vaultDelete(kSavedPassword);
    co_await _vaultDelete(kSessionUser);
    co_await _vaultDelete(kSecretsServer);
}

QCoro::Task<void> SessionStore::dropSavedCredentials()
{
    loginname.reset();
    password.reset();
    co_await _vaultDelete(kSavedLogin);
    co_await _vaultDelete(kSavedPassword);
}

// Forgets everything, the server address included. All fields are reset before the first await, so
// nothing that runs during the slow removals can pick up half a session.
QCoro::Task<void> SessionStore::clear()
{
    ++m_generation;
    m_drafts.drop();
    baseUrl.reset();
    accessToken.reset();
    refreshToken.reset();
    user.reset();
    loginname.reset();
    password.reset();
    rememberMe = true;
    forgetPanelData();
    m_settings->remove(kBaseUrlKey);
    m_settings->remove(kRememberMeKey);
    co_await _vaultDelete(kAccessToken);
    co_await _vaultDelete(kRefreshToken);
    co_await _vaultDelete(kSessionUser);
    co_await _vaultDelete(kSavedLogin);
    co_await _vaultDelete(kSavedPassword);
    co_await _vaultDelete(kSecretsServer);
}

QCoro::Task<void> SessionStore::clearForLogout()
{
    // Copied first because clear() resets the field. saveBaseUrl() then finds no earlier address,
    // sees no change of server and merely stores this one, without raising the generation again.
    const std::optional<QString> previous = baseUrl;
    co_await clear();
    if (present(previous))
        co_await saveBaseUrl(*previous);
}

// Ends the session but leaves the address, the saved credentials and the kept draft. The
// secrets_server entry has to stay too: without it load() would drop the saved password at the
// next start.
QCoro::Task<void> SessionStore::clearSessionKeepCredentials()
{
    ++m_generation;
    accessToken.reset();
    refreshToken.reset();
    user.reset();
    forgetPanelData();
    co_await _vaultDelete(kAccessToken);
    co_await _vaultDelete(kRefreshToken);
    co_await _vaultDelete(kSessionUser);
}

// Looks only at what is held here; whether the server still accepts the tokens is not known.
bool SessionStore::hasSession() const
{
    return present(baseUrl) && present(accessToken) && present(refreshToken);
}

// Goes by the fields in memory, so credentials typed without "Remember me" count as well.
bool SessionStore::hasRenewCredentials() const
{
    return present(baseUrl) && present(loginname) && present(password);
}

std::optional<QString> SessionStore::panelOrigin() const
{
    if (!present(baseUrl))
        return std::nullopt;
    return tenantOrigin(*baseUrl);
}

// Brings different spellings of one server to the same text, which matters because saveBaseUrl()
// and load() compare addresses as plain strings.
QString SessionStore::normalizeBaseUrl(const QString &input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        throw std::invalid_argument("Accounting URL is required");
    // Has to come before parsing: in "host:8080" QUrl would take "host" for the scheme.
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw std::invalid_argument("Invalid accounting URL");
    // Checked before the host, so a file address, which has none, is reported as an unsupported
    // scheme and not as an invalid address.
    if (!isWebAddress(url))
        throw UnsupportedScheme("Unsupported accounting URL scheme");
    if (url.host().isEmpty())
        throw std::invalid_argument("Invalid accounting URL");
    const QString scheme = url.scheme();
    // Built anew from scheme, host, port and path, which leaves out any user name, password, query
    // or fragment typed along.
    QString origin = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    const int port = url.port();
    // A port that the scheme implies is dropped: https with 443 gives no port, while https with
    // 8443 keeps ":8443".
    const int defaultPort = scheme == QLatin1String("http") ? 80 : scheme == QLatin1String("https") ? 443 : -1;
    if (port != -1 && port != defaultPort)
        origin += QLatin1Char(':') + QString::number(port);
    QString path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Completes the path to end in /api/v1 exactly once: "/books/api/v1" stays, "/books/api" gains
    // "/v1", "/books" gains "/api/v1", and an empty path becomes "/api/v1".
    if (path.endsWith(QLatin1String("/api/v1")))
        return origin + path;
    if (path.endsWith(QLatin1String("/api")))
        return origin + path + QStringLiteral("/v1");
    if (!path.isEmpty() && path != QLatin1String("/"))
        return origin + path + QStringLiteral("/api/v1");
    return origin + QStringLiteral("/api/v1");
}

bool SessionStore::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Undoes the suffix that normalizeBaseUrl() adds but keeps any path before it: an address ending
// in "/books/api/v1" comes back ending in "/books".
QString SessionStore::tenantOrigin(const QString &url)
{
    QString trimmed = url.trimmed();
    // Removes every trailing slash, or the suffix test below would miss "/api/v1/".
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    QString stripped = trimmed;
    // 7 is the length of "/api/v1".
    if (stripped.endsWith(QLatin1String("/api/v1")))
        stripped.chop(7);
    // Input that is nothing but the suffix would leave an empty result, so it is returned
    // unstripped.
    return stripped.isEmpty() ? trimmed : stripped;
}
