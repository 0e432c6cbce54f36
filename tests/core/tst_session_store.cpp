// The session store over in-memory settings and secure stores.
#include "core/session/session_store.h"
#include "fake_plugins.h"
#include "task_wait.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

#include <stdexcept>

// Checks how a SessionStore divides what it keeps between plain settings, a secure store and
// memory, and when it drops its secrets. init() makes a fresh pair of stores, and makeStore()
// hands that same pair to each new SessionStore, so building a second one stands for a restart of
// the program. A test changes state through the store, waits for the call to finish, then reads
// both the public members and the raw entries in the two stores. Functions ending in _data fill
// the table that Qt Test feeds, row by row, to the test of the same name.
class TestSessionStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot of this name before each test function and before each data row, so
    // entries left by one row can't reach the next.
    void init();
    void emptyStoreLoadsToNothing();
    void sessionSurvivesARestart();
    void rememberMeOffKeepsCredentialsInMemoryOnly();
    void storedPasswordNeedsRememberMe();
    void anotherServerDropsOldCredentials();
    void clearForLogoutKeepsOnlyTheAddress();
    void secretsStayWithTheirServer_data();
    void secretsStayWithTheirServer();
    void damagedUserEntries_data();
    void damagedUserEntries();
    void noSecureStoreKeepsSecretsInMemoryOnly();
    void signOutThatCannotRemoveTokensStillSticks();
    void hungSecureStoreDoesNotHoldTheStart();
    void displayName_data();
    void displayName();
    void normalizeBaseUrl_data();
    void normalizeBaseUrl();
    void tenantOrigin_data();
    void tenantOrigin();

private:
    // Shared with the SessionStore under test, so a test can plant entries, make calls fail and
    // look at what was written.
    std::shared_ptr<FakeSettingsStore> settings;
    std::shared_ptr<FakeSecureStore> secure;
    std::unique_ptr<SessionStore> makeStore() { return std::make_unique<SessionStore>(settings, secure); }
};

void TestSessionStore::init()
{
    settings = std::make_shared<FakeSettingsStore>();
    secure = std::make_shared<FakeSecureStore>();
}

// With nothing stored, load() must still finish and leave the defaults: no session, no
// credentials, remember-me on and no origin.
void TestSessionStore::emptyStoreLoadsToNothing()
{
    auto store = makeStore();
    task_wait::waitFor(store->load());
    QVERIFY(!store->hasSession());
    QVERIFY(!store->hasRenewCredentials());
    QVERIFY(store->rememberMe);
    QCOMPARE(store->panelOrigin(), std::nullopt);
}

// Saves with one store, destroys it, then loads with another. Only the settings and the secure
// store link the two, so whatever the second one knows was really written.
void TestSessionStore::sessionSurvivesARestart()
{
    {
        auto store = makeStore();
        task_wait::waitFor(store->saveSession("A", "https://x.test/api/v1", "R", SessionUser{5, "u", "Full", 2}));
        task_wait::waitFor(store->saveCredentials("u", "pw", true));
    }
    auto again = makeStore();
    task_wait::waitFor(again->load());
    QVERIFY(again->hasSession());
    QVERIFY(again->hasRenewCredentials());
    QCOMPARE(*again->accessToken, QStringLiteral("A"));
    // The brid is not a secret. It comes back from the user entry in the settings, while the token
    // comes from the secure store.
    QCOMPARE(again->user->brid, 2);
    // The origin is the base address without its /api/v1 ending.
    QCOMPARE(*again->panelOrigin(), QStringLiteral("https://x.test"));
    // Secrets never reach the plain settings.
    for (const QVariant &v : settings->values)
        QVERIFY(v.toString() != "A" && v.toString() != "R" && v.toString() != "pw");
    QCOMPARE(secure->values.value("norvalt_vault_saved_password"), QStringLiteral("pw"));
    // Compared as text, so the key names, their alphabetical order (which QJsonObject gives) and
    // the compact form are all part of the stored format.
    QCOMPARE(settings->values.value("norvalt_vault_session_user").toString(),
             QStringLiteral(R"({"brid":2,"fullname":"Full","loginname":"u","userid":5})"));
}

// Switching remember-me off must erase what an earlier save wrote, not merely skip the next write.
// The first call with true puts the entries there so that the second has something to remove.
void TestSessionStore::rememberMeOffKeepsCredentialsInMemoryOnly()
{
    auto store = makeStore();
    task_wait::waitFor(store->saveBaseUrl("https://x.test/api/v1"));
    task_wait::waitFor(store->saveCredentials("u", "pw", true));
    task_wait::waitFor(store->saveCredentials("u", "pw", false));
    // The credentials still work for this run, because the copy in memory stays.
    QVERIFY(store->hasRenewCredentials());
    QCOMPARE(settings->values.value("remember_me").toBool(), false);
    QVERIFY(!settings->values.contains("norvalt_vault_saved_loginname"));
    QVERIFY(!secure->values.contains("norvalt_vault_saved_password"));
}

// updateStoredPassword() changes the password in memory either way, but writes it to the secure
// store only when the last saveCredentials() had remember-me on.
void TestSessionStore::storedPasswordNeedsRememberMe()
{
    auto store = makeStore();
    task_wait::waitFor(store->saveBaseUrl("https://x.test/api/v1"));
    task_wait::waitFor(store->saveCredentials("u", "old", false));
    task_wait::waitFor(store->updateStoredPassword("new"));
    QCOMPARE(*store->password, QStringLiteral("new"));
    // With remember-me off, "new" has reached memory and nothing else.
    QVERIFY(!secure->values.contains("norvalt_vault_saved_password"));
    task_wait::waitFor(store->saveCredentials("u", "old", true));
    task_wait::waitFor(store->updateStoredPassword("newer"));
    QCOMPARE(secure->values.value("norvalt_vault_saved_password"), QStringLiteral("newer"));
}

// Secrets belong to the server they were saved for. Saving the same address again keeps them;
// saving a different one drops the session and the credentials from memory and from both stores.
void TestSessionStore::anotherServerDropsOldCredentials()
{
    auto store = makeStore();
    task_wait::waitFor(store->saveSession("A", "https://one.test/api/v1", "R", SessionUser{}));
    task_wait::waitFor(store->saveCredentials("u", "pw", true));
    task_wait::waitFor(store->saveBaseUrl("https://one.test/api/v1"));
    QVERIFY(store->hasRenewCredentials()); // same server: kept
    task_wait::waitFor(store->saveBaseUrl("https://two.test/api/v1"));
    QVERIFY(!store->hasRenewCredentials());
    QVERIFY(!store->hasSession());
    // The whole secure store must be empty, so tokens, password and the entry naming their server
    // have to go together.
    QVERIFY(secure->values.isEmpty());
    QVERIFY(!settings->values.contains("norvalt_vault_saved_loginname"));
}

void TestSessionStore::secretsStayWithTheirServer_data()
{
    QTest::addColumn<QString>("storedAddress"); // as the settings file holds it at the next start
    QTest::addColumn<bool>("kept");
    QTest::newRow("same") << "https://one.test/api/v1" << true;
    QTest::newRow("edited") << "https://evil.test/api/v1" << false;
    QTest::newRow("edited to another scheme") << "file:///tmp/x" << false;
    // Empty text tells the test to remove the address entry, not to store an empty one.
    QTest::newRow("removed") << "" << false;
}

// The address can change between runs without saveBaseUrl() being called, so load() itself has to
// compare it with the server the secrets were saved for.
void TestSessionStore::secretsStayWithTheirServer()
{
    QFETCH(QString, storedAddress);
    QFETCH(bool, kept);
    {
        auto store = makeStore();
        task_wait::waitFor(store->saveSession("A", "https://one.test/api/v1", "R", SessionUser{5, "u", {}, 1}));
        task_wait::waitFor(store->saveCredentials("u", "pw", true));
    }
    // Changes the settings directly while no store exists, as an edit of the settings file between
    // two runs would.
    if (storedAddress.isEmpty())
        settings->values.remove("accounting_base_url");
    else
        settings->values.insert("accounting_base_url", storedAddress);
    auto again = makeStore();
    task_wait::waitFor(again->load());
    QCOMPARE(again->hasSession(), kept);
    QCOMPARE(again->hasRenewCredentials(), kept);
    QCOMPARE(again->password.has_value(), kept);
    // The user entry lies in the plain settings, yet it is dropped along with the tokens when the
    // address differs.
    QCOMPARE(again->user.has_value(), kept);
    // A mismatch also deletes the entries from the secure store. Hiding them in memory alone would
    // let them come back once the old address was restored.
    QCOMPARE(secure->values.contains("norvalt_vault_refresh_token"), kept);
    QCOMPARE(secure->values.contains("norvalt_vault_saved_password"), kept);
}

// clearForLogout() forgets the user but keeps the address for the next sign-in; clear() forgets
// the address too.
void TestSessionStore::clearForLogoutKeepsOnlyTheAddress()
{
    auto store = makeStore();
    task_wait::waitFor(store->saveSession("A", "https://x.test/api/v1", "R", SessionUser{}));
    task_wait::waitFor(store->saveCredentials("u", "pw", false));
    task_wait::waitFor(store->clearForLogout());
    QCOMPARE(*store->baseUrl, QStringLiteral("https://x.test/api/v1"));
    // It was saved as false above, so true here shows the return to the default. The stored entry
    // is removed as well, and the next start gets the same default.
    QVERIFY(store->rememberMe);
    QVERIFY(!store->hasRenewCredentials());
    QCOMPARE(settings->values.value("accounting_base_url").toString(), QStringLiteral("https://x.test/api/v1"));
    QVERIFY(!settings->values.contains("remember_me"));
    task_wait::waitFor(store->clear());
    QVERIFY(!settings->values.contains("accounting_base_url"));
}

// A user entry that isn't JSON, or whose userid has the wrong type, gives no user at all. Missing
// numbers fall back to userid 0 and brid 1, and a fraction is cut off: 12.9 becomes 12.
void TestSessionStore::damagedUserEntries_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hasUser");
    QTest::addColumn<int>("userid");
    QTest::addColumn<int>("brid");
    QTest::newRow("not json") << "{oops" << false << 0 << 0;
    QTest::newRow("userid as text") << R"({"userid":"7"})" << false << 0 << 0;
    QTest::newRow("login only") << R"({"loginname":"a"})" << true << 0 << 1;
    QTest::newRow("fraction") << R"({"userid":12.9,"brid":3})" << true << 12 << 3;
}

void TestSessionStore::damagedUserEntries()
{
    QFETCH(QString, stored);
    QFETCH(bool, hasUser);
    QFETCH(int, userid);
    QFETCH(int, brid);
    // Plants the entries by hand, since saveSession() would write only well-formed ones.
    settings->values.insert("norvalt_vault_session_user", stored);
    settings->values.insert("accounting_base_url", "https://x.test/api/v1");
    // Matches the address above, so load() takes the token as belonging to this server.
    secure->values.insert("norvalt_vault_secrets_server", "https://x.test/api/v1");
    secure->values.insert("norvalt_vault_access_token", "A");
    auto store = makeStore();
    task_wait::waitFor(store->load());
    QCOMPARE(store->user.has_value(), hasUser);
    // A damaged user entry must not cost the user the token.
    QCOMPARE(*store->accessToken, QStringLiteral("A"));
    if (hasUser) {
        QCOMPARE(store->user->userid, userid);
        QCOMPARE(store->user->brid, brid);
        QCOMPARE(store->user->fullname, std::nullopt);
    }
}

// With the secure store unavailable, saving still succeeds in memory and the store reports the
// condition. The secrets must not be written to the settings as a substitute.
void TestSessionStore::noSecureStoreKeepsSecretsInMemoryOnly()
{
    secure->available = false;
    auto store = makeStore();
    task_wait::waitFor(store->saveSession("A", "https://x.test/api/v1", "R", SessionUser{}));
    task_wait::waitFor(store->saveCredentials("u", "pw", true));
    QVERIFY(store->hasSession());
    QVERIFY(store->secureStoreUnavailable());
    for (auto it = settings->values.cbegin(); it != settings->values.cend(); ++it)
        QVERIFY2(it.value().toString() != "A" && it.value().toString() != "R" && it.value().toString() != "pw",
                 qPrintable(it.key()));
}

// Follows one sign-out over several starts. While the secure store refuses removal, a mark in the
// settings under kStaleSecretsKey has to carry the fact that its secrets no longer count.
void TestSessionStore::signOutThatCannotRemoveTokensStillSticks()
{
    {
        auto store = makeStore();
        task_wait::waitFor(store->saveSession("A", "https://x.test/api/v1", "R", SessionUser{5, "u", {}, 2}));
        task_wait::waitFor(store->saveCredentials("u", "pw", true));
        // Set only after the saves, so that there are entries which the sign-out then fails to
        // remove.
        secure->removeFails = true;
        task_wait::waitFor(store->clearForLogout());
        QVERIFY(!store->hasSession());
    }
    // The keyring still holds the tokens, yet the next start begins signed out.
    QVERIFY(secure->values.contains(QStringLiteral("norvalt_vault_refresh_token")));
    {
        auto next = makeStore();
        task_wait::waitFor(next->load());
        QVERIFY(!next->hasSession());
        QVERIFY(!next->accessToken && !next->refreshToken && !next->password);
    }
    // Once the keyring removes them, nothing is left over.
    secure->removeFails = false;
    // This load() tries the removal again. Only when it succeeds may the mark go, since the mark
    // is what keeps leftover tokens from being read.
    auto later = makeStore();
    task_wait::waitFor(later->load());
    QVERIFY(!later->hasSession());
    QVERIFY(secure->values.isEmpty());
    QVERIFY(!settings->contains(QLatin1String(SessionStore::kStaleSecretsKey)));
    // A new sign-in is read back as usual.
    task_wait::waitFor(later->saveSession("A2", "https://x.test/api/v1", "R2", SessionUser{}));
    // Reads from a new store, because later still has R2 in memory. A mark left behind would show
    // up here as a lost sign-in.
    auto again = makeStore();
    task_wait::waitFor(again->load());
    QCOMPARE(again->refreshToken.value_or(QString()), QStringLiteral("R2"));
}

// A secure store that never answers may delay the start by one time limit at most, after which the
// run goes on without it.
void TestSessionStore::hungSecureStoreDoesNotHoldTheStart()
{
    settings->setValue(QStringLiteral("accounting_base_url"), QStringLiteral("https://x.test/api/v1"));
    secure->hang = true;
    auto store = makeStore();
    // Must be set before load(). It is short enough to keep the test quick, and the bound of 2000
    // ms below leaves room for a slow machine.
    store->secureStoreLimit = std::chrono::milliseconds(200);
    QElapsedTimer clock;
    clock.start();
    task_wait::waitFor(store->load());
    // One call waits out the limit; the rest are not asked at all.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(secure->calls, 1);
    QVERIFY(store->secureStoreUnavailable());
    QVERIFY(!store->hasSession());
    QCOMPARE(store->baseUrl.value_or(QString()), QStringLiteral("https://x.test/api/v1"));
    // Secrets of this run stay in memory, never in the settings.
    task_wait::waitFor(store->saveSession("A", "https://x.test/api/v1", "R", SessionUser{}));
    QVERIFY(store->hasSession());
    // Saving doesn't ask the secure store again either: once it has timed out, it counts as
    // unavailable for this store object.
    QCOMPARE(secure->calls, 1);
    // The first claim gets true and the next one false, so a caller that shows a notice on true
    // shows it once.
    QVERIFY(store->claimUnavailableNotice());
    QVERIFY(!store->claimUnavailableNotice());
}

// A missing or blank full name falls back to the login name. Trimming only decides whether the
// name is blank: " Ali " is returned with its blanks.
void TestSessionStore::displayName_data()
{
    QTest::addColumn<QVariant>("fullname");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QVariant() << "login";
    QTest::newRow("blank") << QVariant("   ") << "login";
    QTest::newRow("spaced") << QVariant(" Ali ") << " Ali ";
}

void TestSessionStore::displayName()
{
    QFETCH(QVariant, fullname);
    QFETCH(QString, expected);
    // An invalid QVariant in the table stands for a missing name, which a QString column couldn't
    // tell from an empty one.
    SessionUser u{1, "login", fullname.isValid() ? std::optional<QString>(fullname.toString()) : std::nullopt, 1};
    QCOMPARE(u.displayName(), expected);
}

// An address without a scheme gets https, and the result ends in /api/v1, with only the missing
// part added: /api gains /v1, while /api/v1/ just loses its slash. Other folders stay in front of
// it.
void TestSessionStore::normalizeBaseUrl_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // "!message" for a failure
    QTest::newRow("blank") << "  " << "!Accounting URL is required";
    QTest::newRow("scheme only") << "https://" << "!Invalid accounting URL";
    QTest::newRow("bare host") << "firm.example.com" << "https://firm.example.com/api/v1";
    QTest::newRow("http port folder") << "http://10.0.0.5:8080/acc/" << "http://10.0.0.5:8080/acc/api/v1";
    QTest::newRow("default port") << "https://firm.example.com:443" << "https://firm.example.com/api/v1";
    QTest::newRow("api") << "https://h.test/api" << "https://h.test/api/v1";
    QTest::newRow("api v1 slash") << "https://h.test/api/v1/" << "https://h.test/api/v1";
    QTest::newRow("two slashes") << "https://h.test//" << "https://h.test/api/v1";
    // The match on the ending is case-sensitive, so /API counts as an ordinary folder and gets the
    // full ending.
    QTest::newRow("upper API") << "https://h.test/API" << "https://h.test/API/api/v1";
    // The user name, password, query and fragment are removed, and only the folder /x is kept.
    QTest::newRow("query dropped") << "https://u:p@h.test/x?a=1#f" << "https://h.test/x/api/v1";
    QTest::newRow("upper scheme") << "HTTPS://h.test" << "https://h.test/api/v1";
    QTest::newRow("file") << "file:///etc/passwd" << "!Unsupported accounting URL scheme";
    QTest::newRow("ftp") << "ftp://h.test" << "!Unsupported accounting URL scheme";
    QTest::newRow("javascript") << "javascript://h.test/%0aalert(1)" << "!Unsupported accounting URL scheme";
}

void TestSessionStore::normalizeBaseUrl()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    if (expected.startsWith('!')) {
        try {
            SessionStore::normalizeBaseUrl(input);
            // Without this line, a call that wrongly returned a value would let the row pass.
            QFAIL("no error");
        } catch (const std::invalid_argument &e) {
            // Skips the "!" that marks a failure in the table; the rest must equal the message
            // exactly.
            QCOMPARE(QString::fromUtf8(e.what()), expected.mid(1));
        }
    } else {
        QCOMPARE(SessionStore::normalizeBaseUrl(input), expected);
    }
}

void TestSessionStore::tenantOrigin_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "https://h.test/api/v1" << "https://h.test";
    QTest::newRow("slashes") << "https://h.test/api/v1//" << "https://h.test";
    QTest::newRow("folder") << "http://h.test:81/acc/api/v1" << "http://h.test:81/acc";
    QTest::newRow("alone") << "/api/v1" << "/api/v1";
}

void TestSessionStore::tenantOrigin()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(SessionStore::tenantOrigin(input), expected);
}

// Runs with a QCoreApplication and no GUI. The .moc include below is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_session_store.moc"
