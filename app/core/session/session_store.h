#pragma once

#include "core/session/draft_keeper.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

#include <memory>
#include <optional>

class QUrl;
class SettingsStorePlugin;
class SecureStorePlugin;

// The signed-in user as the server described it.
struct SessionUser
{
    int userid = 0;
    QString loginname;
    std::optional<QString> fullname;
    int brid = 1;

    // Throws std::invalid_argument when a key holds another JSON kind.
    static SessionUser fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString displayName() const;

    bool operator==(const SessionUser &) const = default;
};

// The session of the one user of the client, kept across runs: server address,
// tokens, user and saved credentials. Secrets live only in the secure store.
class SessionStore
{
public:
    static constexpr const char *kVaultPrefix = "norvalt_vault_";

    SessionStore(std::shared_ptr<SettingsStorePlugin> settings,
                 std::shared_ptr<SecureStorePlugin> secure);

    std::optional<QString> baseUrl;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<SessionUser> user;
    std::optional<QString> loginname;
    std::optional<QString> password;
    bool rememberMe = true;

    QCoro::Task<void> load();
    // A renewal saves the session it continues: the generation stays.
    QCoro::Task<void> saveSession(QString accessToken, QString baseUrl,
                                  QString refreshToken, SessionUser user, bool renewal = false);
    QCoro::Task<void> updateTokens(QString accessToken, QString refreshToken);
    QCoro::Task<void> saveCredentials(QString loginname, QString password, bool rememberMe);
    QCoro::Task<void> updateStoredPassword(QString password);
    QCoro::Task<void> saveBaseUrl(QString url);
    QCoro::Task<void> clear();
    QCoro::Task<void> clearForLogout();
    QCoro::Task<void> clearSessionKeepCredentials();

    bool hasSession() const;
    bool hasRenewCredentials() const;
    std::optional<QString> panelOrigin() const;

    // Bumped whenever a session is saved or dropped: a late sign-out compares it
    // to leave a newer session alone.
    quint64 generation() const { return m_generation; }

    // The voucher kept at a forced sign-out, in memory only: a sign-in of
    // another user or a sign-out of one's own drops it.
    DraftKeeper &drafts() { return m_drafts; }

    // A typed address with a scheme other than http or https.
    class UnsupportedScheme : public std::invalid_argument
    {
    public:
        using std::invalid_argument::invalid_argument;
    };

    // The API base address for a typed address; throws std::invalid_argument
    // ("Accounting URL is required", "Invalid accounting URL") or
    // UnsupportedScheme.
    static QString normalizeBaseUrl(const QString &input);
    static bool isWebAddress(const QUrl &url);
    static QString tenantOrigin(const QString &url);

    // True when no secure store answered: secrets are then kept for this run only.
    bool secureStoreUnavailable() const { return m_secureUnavailable; }
    // True the first time it is asked while no secure store answers: the
    // sign-in page says so once per run.
    bool claimUnavailableNotice()
    {
        const bool first = m_secureUnavailable && !m_unavailableNoticed;
        m_unavailableNoticed = m_unavailableNoticed || m_secureUnavailable;
        return first;
    }

    // How long one call of the secure store may take. A store that misses it
    // counts as absent for the rest of the run, so a hung keyring never holds
    // the start for longer than this.
    std::chrono::milliseconds secureStoreLimit{std::chrono::seconds(5)};
    // Settings key listing the secure entries whose removal did not go through:
    // they are never read back, and their removal is tried again at start.
    static constexpr const char *kStaleSecretsKey = "stale_secure_entries";

private:
    static bool isSecureEntry(const QString &name);
    QCoro::Task<std::optional<QString>> _vaultRead(QString name);
    QCoro::Task<void> _vaultWrite(QString name, QString value);
    QCoro::Task<void> _vaultDelete(QString name);
    QCoro::Task<void> dropSavedCredentials();
    // Tokens, saved password and user, when they were stored for another address.
    QCoro::Task<void> dropStoredSecrets();
    void noteSecureUnavailable();
    QStringList staleSecrets() const;
    void markStale(const QString &name, bool stale);
    void forgetPanelData();

    std::shared_ptr<SettingsStorePlugin> m_settings;
    std::shared_ptr<SecureStorePlugin> m_secure;
    bool m_secureUnavailable = false;
    bool m_secureHung = false;
    bool m_unavailableNoticed = false;
    quint64 m_generation = 0;
    DraftKeeper m_drafts;
};
