// Sign-in, sign-out, renewal and the container, against the loopback fake server.
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "core/session/session_renewal_service.h"
#include "di/feature_layers.h"
#include "domain/repository/system_repository.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "data/data_source/deals/deals_remote_data_source.h"
#include "domain/usecase/deals/deals_usecases.h"
#include "kovra_app_controller.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// Builds the body of a sign-in or refresh answer. The default is Undefined and not null, so
// leaving the argument out leaves the "user" key out, while a caller passing null would still get
// the key.
QJsonObject loginReply(const QString &access, const QString &refresh, const QJsonValue &user = QJsonValue::Undefined)
{
    QJsonObject o{{"accessToken", access}, {"refreshToken", refresh}};
    if (!user.isUndefined())
        o.insert("user", user);
    return o;
}
} // namespace

// QtTest runs init and cleanup around each test function and each data row, so a case starts with
// a new TestApp and can't lean on what an earlier one stored. The tests then reach the use cases
// through the global getIt and check three places: the fake server's recorded requests, the
// session, and the fake plugins behind it.
class TestAuth : public QObject
{
    Q_OBJECT
private slots:
    void init() { app = std::make_unique<TestApp>(); }
    void cleanup() { app.reset(); }

    void signInStoresTheSession();
    void signInWithoutTokensFails_data();
    void signInWithoutTokensFails();
    void refusedSignInKeepsOldCredentials();
    void overlappingRenewalsShareOneRefresh();
    void refreshFailureFallsBackToSilentSignIn();
    void renewalWithNothingMakesNoRequest();
    void editedServerAddressGetsNoSecrets();
    void signOutClearsLocallyEvenWhenServerFails();
    void lateSignOutLeavesANewerSessionAlone();
    void renewalAfterSignOutWritesNothing_data();
    void renewalAfterSignOutWritesNothing();
    void profileFillsPermissions();
    void permissionLevels_data();
    void permissionLevels();
    void containerLifetimes();
    void systemRepositoryBuildsItsChainInOrder();

private:
    // cleanup resets this before the next init runs. Assigning from make_unique alone would build
    // the new app while the old one was still alive.
    std::unique_ptr<TestApp> app;
    // Routes are written without the prefix: path("/auth/login") gives "/api/v1/auth/login".
    QString path(const char *p) const { return QStringLiteral("/api/v1") + QLatin1String(p); }
};

void TestAuth::signInStoresTheSession()
{
    app->server.setRoute("POST", path("/auth/login"),
                         FakeReply::json(loginReply("A", "R", QJsonObject{{"userid", 4}, {"loginname", "ali"}, {"brid", 2}})));
    auto login = getIt.get<LoginUseCase>();
    const auto result = TestApp::run(login->call(app->apiBase(), LoginRequest{"ali", "pw", true}));
    QVERIFY(result.isSuccess());
    const RecordedRequest rec = app->server.requests().last();
    QCOMPARE(rec.json().toObject(), (QJsonObject{{"loginname", "ali"}, {"password", "pw"}, {"rememberMe", true}}));
    // Sign-in goes out with no authorization header, as there is no session yet to take a token
    // from.
    QCOMPARE(rec.header("authorization"), QByteArray());
    auto session = app->session();
    QVERIFY(session->hasSession());
    QCOMPARE(session->user->brid, 2);
    // Because rememberMe was true, the password also reaches the secure store under this key,
    // which a later silent sign-in depends on.
    QCOMPARE(app->plugins.secureStore->values.value("norvalt_vault_saved_password"), QStringLiteral("pw"));
}

void TestAuth::signInWithoutTokensFails_data()
{
    // Both rows are answered with status 200, so the failure has to come from looking at the
    // tokens and not from the status.
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty refresh") << QByteArray(R"({"accessToken":"A","refreshToken":""})");
    // A user on its own doesn't count as a sign-in.
    QTest::newRow("no tokens") << QByteArray(R"({"user":{"userid":1}})");
}

void TestAuth::signInWithoutTokensFails()
{
    QFETCH(QByteArray, body);
    app->server.setRoute("POST", path("/auth/login"), FakeReply::raw(body, 200, "application/json"));
    const auto result = TestApp::run(getIt.get<LoginUseCase>()->call(app->apiBase(), LoginRequest{"a", "b", true}));
    QVERIFY(result.isFailure());
    // Neither body carries a message, so this text is the client's own. The empty fallback keeps a
    // missing message from passing the comparison.
    QCOMPARE(result.error().messageOr({}), QStringLiteral("Login failed"));
    QVERIFY(!app->session()->hasSession());
    // The address stays saved although the sign-in failed.
    QCOMPARE(*app->session()->baseUrl, app->apiBase());
}

void TestAuth::refusedSignInKeepsOldCredentials()
{
    auto session = app->session();
    TestApp::run(session->saveBaseUrl(app->apiBase()));
    // Credentials from an earlier sign-in, in place before the attempt with the mistyped password.
    TestApp::run(session->saveCredentials("old", "oldpw", true));
    app->server.setRoute("POST", path("/auth/login"), FakeReply::json(QJsonObject{{"message", "Wrong password"}}, 401));
    const auto result = TestApp::run(getIt.get<LoginUseCase>()->call(app->apiBase(), LoginRequest{"old", "typo", true}));
    QCOMPARE(result.error().messageOr({}), QStringLiteral("Wrong password"));
    QCOMPARE(app->server.count("POST", path("/auth/refresh")), 0); // a wrong password is not a lost session
    QVERIFY(session->hasRenewCredentials());
    // The new password may replace the saved one only after the server accepts it. Had "typo" been
    // written first, the next silent sign-in would use a wrong password.
    QCOMPARE(*session->password, QStringLiteral("oldpw"));
}

void TestAuth::overlappingRenewalsShareOneRefresh()
{
    app->signIn();
    app->server.setRoute("POST", path("/auth/refresh"), FakeReply::json(loginReply("A2", "R2")));
    // The hold is set before the renewal starts, so the refresh is caught and stays unanswered
    // until release().
    FakeHold refresh = app->server.hold("POST", path("/auth/refresh"));
    auto renewal = getIt.get<SessionRenewalService>();
    // A QCoro task starts running when it is called and not when it is awaited, so the refresh
    // goes out while this function carries on.
    QCoro::Task<bool> a = renewal->renew();
    // Waits until the server has the first refresh. Without this the second call might not overlap
    // a request that is really under way.
    QTRY_COMPARE(refresh.caught(), 1);
    // Asked again while the refresh is still out.
    QCoro::Task<bool> b = renewal->renew();
    refresh.release();
    // Both callers get true although one request was made: the second joins the renewal in
    // progress. A second refresh would show up as a count of 2 below.
    QVERIFY(TestApp::run(std::move(a)));
    QVERIFY(TestApp::run(std::move(b)));
    QCOMPARE(app->server.count("POST", path("/auth/refresh")), 1);
    QCOMPARE(*app->session()->accessToken, QStringLiteral("A2"));
}

void TestAuth::refreshFailureFallsBackToSilentSignIn()
{
    app->signIn();
    // These are what the fallback signs in with. Without them a refused refresh would leave the
    // renewal nothing else to try.
    TestApp::run(app->session()->saveCredentials("ali", "pw", true));
    app->server.setRoute("POST", path("/auth/refresh"), FakeReply::json(QJsonObject{{"message", "expired"}}, 401));
    app->server.setRoute("POST", path("/auth/login"),
                         FakeReply::json(loginReply("A9", "R9", QJsonObject{{"userid", 9}, {"loginname", "ali"}})));
    QVERIFY(TestApp::run(getIt.get<SessionRenewalService>()->renew()));
    QCOMPARE(*app->session()->accessToken, QStringLiteral("A9"));
    // The user comes from the sign-in answer too, so the fallback replaces the whole session and
    // not just its tokens.
    QCOMPARE(app->session()->user->userid, 9);
    QVERIFY(app->session()->hasRenewCredentials());
    // Shows that the fallback posted the saved password.
    QCOMPARE(app->server.requests("POST", path("/auth/login")).first().json().toObject().value("password").toString(),
             QStringLiteral("pw"));
}

void TestAuth::renewalWithNothingMakesNoRequest()
{
    // An address alone: there is no refresh token and there are no credentials, so renew() has to
    // answer false without touching the network.
    TestApp::run(app->session()->saveBaseUrl(app->apiBase()));
    QVERIFY(!TestApp::run(getIt.get<SessionRenewalService>()->renew()));
    QVERIFY(app->server.requests().isEmpty());
}

void TestAuth::editedServerAddressGetsNoSecrets()
{
    // Secrets saved for another server, then the stored address pointed at this one.
    task_wait::waitFor(app->session()->saveSession("A1", "https://firm.test/api/v1", "R1", SessionUser{7, "u", {}, 1}));
    task_wait::waitFor(app->session()->saveCredentials("u", "pw", true));
    // Written straight into the settings fake, past the session, so the saved secrets still belong
    // to the other address.
    app->plugins.settings->values.insert("accounting_base_url", app->apiBase());
    // Both routes would answer with good tokens. The zero counts below therefore mean that nothing
    // was sent, not that a request was refused.
    app->server.setRoute("POST", path("/auth/refresh"), FakeReply::json(loginReply("A2", "R2")));
    app->server.setRoute("POST", path("/auth/login"), FakeReply::json(loginReply("A2", "R2")));

    // The changed address is picked up here, when the session is read again from the stores. The
    // renewal has to come after it, or it would still work from the values in memory.
    task_wait::waitFor(app->session()->load());
    QVERIFY(!TestApp::run(getIt.get<SessionRenewalService>()->renew()));
    QCOMPARE(app->server.count("POST", path("/auth/refresh")), 0);
    QCOMPARE(app->server.count("POST", path("/auth/login")), 0);
    QVERIFY(!app->session()->hasSession());
    // The saved password is dropped as well as the tokens, so no later silent sign-in can send it
    // to this address.
    QVERIFY(!app->session()->password);
}

void TestAuth::signOutClearsLocallyEvenWhenServerFails()
{
    app->signIn();
    TestApp::run(app->session()->saveCredentials("ali", "pw", true));
    // Planted so that the last check can tell permissions that were cleared from permissions that
    // were never filled.
    getIt.get<PermissionService>()->permissions.insert("banks", QVariantMap{{"create", 2}});
    app->server.setRoute("POST", path("/auth/logout"), FakeReply::raw("down", 503));
    const auto result = TestApp::run(getIt.get<LogoutUseCase>()->call());
    // The 503 isn't passed on: the user is signed out on this device whatever the server says.
    QVERIFY(result.isSuccess());
    // The refresh token still has to be there when the body is built, so the request is prepared
    // before the local clear.
    QCOMPARE(app->server.requests("POST", path("/auth/logout")).first().json().toObject(),
             (QJsonObject{{"refreshToken", "R1"}}));
    QVERIFY(!app->session()->hasSession());
    QVERIFY(!app->session()->hasRenewCredentials());
    // The server address outlives the sign-out, unlike the tokens and the credentials.
    QCOMPARE(*app->session()->baseUrl, app->apiBase());
    QVERIFY(getIt.get<PermissionService>()->permissions.isEmpty());
}

void TestAuth::lateSignOutLeavesANewerSessionAlone()
{
    app->signIn();
    app->server.setRoute("POST", path("/auth/logout"), FakeReply::json(QJsonObject{}));
    app->server.setRoute("POST", path("/auth/login"), FakeReply::json(loginReply("NEW", "NEWR")));
    // Keeps the sign-out waiting for its answer, so a whole sign-in fits between its request and
    // its end.
    FakeHold lateLogout = app->server.hold("POST", path("/auth/logout"));
    auto logout = getIt.get<LogoutUseCase>();
    auto login = getIt.get<LoginUseCase>();
    auto signOut = logout->call();
    // The sign-out must have reached the server before the new sign-in starts, otherwise the two
    // would not overlap in the order this test is about.
    QTRY_COMPARE(lateLogout.caught(), 1);
    QVERIFY(TestApp::run(login->call(app->apiBase(), LoginRequest{"ali", "pw", true})).isSuccess());
    QCOMPARE(*app->session()->accessToken, QStringLiteral("NEW"));
    // The sign-out's answer comes after the new session is in.
    lateLogout.release();
    TestApp::run(std::move(signOut));
    // When the old sign-out resumes, the session is no longer the one it set out to end. Clearing
    // it then would throw out the user who has just signed in.
    QVERIFY(app->session()->hasSession());
    QCOMPARE(*app->session()->accessToken, QStringLiteral("NEW"));
}

void TestAuth::renewalAfterSignOutWritesNothing_data()
{
    QTest::addColumn<bool>("withRefreshToken");
    QTest::newRow("refresh") << true;
    QTest::newRow("silent sign-in") << false;
}

void TestAuth::renewalAfterSignOutWritesNothing()
{
    QFETCH(bool, withRefreshToken);
    app->signIn();
    TestApp::run(app->session()->saveCredentials("ali", "pw", true));
    // With no refresh token left, the renewal goes straight to the saved credentials, so the
    // second row covers the sign-in route.
    if (!withRefreshToken)
        app->session()->refreshToken.reset();
    const QString renewPath = path(withRefreshToken ? "/auth/refresh" : "/auth/login");
    // The answer is a good one but comes late, which leaves time for the sign-out to finish first.
    app->server.setRoute("POST", renewPath, FakeReply::json(loginReply("LATE", "LATE-R")).after(300));
    app->server.setRoute("POST", path("/auth/logout"), FakeReply::json(QJsonObject{}));

    bool done = false;
    // Starts as true so that the check for false below passes only if the coroutine wrote its
    // result.
    bool renewed = true;
    // The coroutine uses the lambda's captures after it has been suspended, so the lambda has a
    // name and stays in scope. The wait for done keeps these locals alive until the coroutine has
    // finished with them.
    auto renewal = [&]() -> QCoro::Task<void> {
        renewed = co_await getIt.get<SessionRenewalService>()->renew();
        done = true;
    };
    // The returned task is dropped; a QCoro coroutine keeps running without it, and done reports
    // its end.
    renewal();
    // Signing out before the request is out would test a renewal that never started.
    QTRY_COMPARE(app->server.count("POST", renewPath), 1);
    // The user signs out while the server still holds the renewal.
    QVERIFY(TestApp::run(getIt.get<LogoutUseCase>()->call()).isSuccess());
    QTRY_VERIFY(done);
    QVERIFY(!renewed);
    QVERIFY(!app->session()->hasSession());
    QVERIFY(!app->session()->accessToken);
    // Nothing from the late answer may be written back: neither the LATE tokens nor the password
    // that the sign-out removed.
    QVERIFY(app->plugins.secureStore->values.isEmpty());
    // In the refresh row this must be 0: a refresh dropped because of the sign-out must not fall
    // through to a silent sign-in. In the other row the 1 is the renewal's own request.
    QCOMPARE(app->server.count("POST", path("/auth/login")), withRefreshToken ? 0 : 1);
}

void TestAuth::profileFillsPermissions()
{
    app->signIn();
    // The answer is uneven on purpose: permissions is JSON inside a string, the calendar type
    // comes under two keys with different values, and cashes holds a bare number among its
    // objects.
    app->server.setRoute("GET", path("/auth/user/profile"),
                         FakeReply::json(QJsonObject{{"loginname", "ali"},
                                                     {"permissions", R"({"banks":{"create":1}})"},
                                                     {"setting", QJsonObject{{"calendarType", 1}}},
                                                     {"settings", QJsonObject{{"calendarType", 0}}},
                                                     {"cashes", QJsonArray{QJsonObject{{"aid", 12}, {"name", "Main"}}, 5}}}));
    const auto result = TestApp::run(getIt.get<GetProfileUseCase>()->call());
    QVERIFY(result.isSuccess());
    auto permissions = getIt.get<PermissionService>();
    QCOMPARE(permissions->getPermission("banks", "create"), 1);
    // "setting" says 1 and "settings" says 0, so the 1 shows that "setting" wins when both are
    // there.
    QCOMPARE(permissions->settings.calendarType, 1);
    // The stray 5 is skipped and doesn't fail the whole profile, which leaves the one object with
    // aid 12.
    QCOMPARE(result.value().cashes.size(), 1);
    QCOMPARE(result.value().cashes.first().aid, 12);
}

// Each row gives the permissions map, the action asked for and the level expected. Level 0 is also
// the answer when nothing usable is found.
void TestAuth::permissionLevels_data()
{
    QTest::addColumn<QVariantMap>("permissions");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("level");
    const QVariantMap kebab{{"checksReceived", QVariantMap{{"change-location", 2}}}};
    const QVariantMap both{{"checksReceived", QVariantMap{{"changeLocation", 1}, {"change-location", 2}}}};
    QTest::newRow("nothing read") << QVariantMap() << "create" << 0;
    // The resource has to be a map of actions. A bare 3 in its place is not taken as a level.
    QTest::newRow("number resource") << QVariantMap{{"checksReceived", 3}} << "create" << 0;
    // The camel-case name isn't in the map, so its dashed form "change-location" is tried and
    // gives 2.
    QTest::newRow("kebab twin") << kebab << "changeLocation" << 2;
    // With both spellings present the one asked for is used, so the same map gives 1 here and 2 in
    // the next row.
    QTest::newRow("camel first") << both << "changeLocation" << 1;
    QTest::newRow("kebab first") << both << "change-location" << 2;
    // Cut down and not rounded: 1.7 gives 1, where rounding would give 2.
    QTest::newRow("fraction") << QVariantMap{{"checksReceived", QVariantMap{{"create", 1.7}}}} << "create" << 1;
    // The text "2" isn't turned into a number.
    QTest::newRow("text level") << QVariantMap{{"checksReceived", QVariantMap{{"create", "2"}}}} << "create" << 0;
    // A double dash isn't folded into a capital, so "a--b" doesn't find "aB".
    QTest::newRow("double dash") << QVariantMap{{"checksReceived", QVariantMap{{"aB", 2}}}} << "a--b" << 0;
    // A capital becomes a dash and its small letter even at the start of the name, so
    // "Attachments" looks for "-attachments".
    QTest::newRow("capital action") << QVariantMap{{"checksReceived", QVariantMap{{"-attachments", 2}}}} << "Attachments" << 2;
}

void TestAuth::permissionLevels()
{
    QFETCH(QVariantMap, permissions);
    QFETCH(QString, action);
    QFETCH(int, level);
    PermissionService service;
    service.permissions = permissions;
    QCOMPARE(service.getPermission("checksReceived", action), level);
    // An action is allowed at level 0 and at no other level in these rows, so a resource or action
    // that was never read counts as allowed.
    QCOMPARE(service.can("checksReceived", action), level == 0);
    // The menu has its own reading of the levels: 3 stops can() but leaves the menu visible and
    // enabled.
    service.permissions = QVariantMap{{"m", QVariantMap{{"menu", 3}}}};
    QVERIFY(!service.can("m", "menu"));
    QVERIFY(service.canSeeMenu("m"));
    QVERIFY(!service.isMenuDisabled("m"));
}

void TestAuth::containerLifetimes()
{
    // The same total is checked against registrations() in the next test, so adding or removing a
    // registration means changing both numbers.
    QCOMPARE(getIt.count(), std::size_t(110));
    // The app controller is made anew for each get(), while the two below hand out one shared
    // instance.
    QVERIFY(getIt.get<KovraAppController>() != getIt.get<KovraAppController>());
    QCOMPARE(getIt.get<PermissionService>(), getIt.get<PermissionService>());
    QCOMPARE(getIt.get<SystemRepository>(), getIt.get<SystemRepository>());
    QVERIFY(!getIt.isBuilt<FetchDealsUseCase>());
    // Asking for one use case builds the repository and data source under it, and leaves use cases
    // nobody asked for unbuilt.
    getIt.get<FetchValidateDealUseCase>();
    QVERIFY(getIt.isBuilt<DealsRepository>());
    QVERIFY(getIt.isBuilt<DealsRemoteDataSource>());
    QVERIFY(!getIt.isBuilt<FetchBankListUseCase>());
}

void TestAuth::systemRepositoryBuildsItsChainInOrder()
{
    // Setting up the app builds the settings store and nothing more; the rest waits for the first
    // get().
    QCOMPARE(getIt.buildLog(), QStringList{"SettingsStorePlugin"});
    getIt.get<SystemRepository>();
    // An entry is logged after the things it depends on, so the chain reads from the plugins up to
    // the repository that was asked for.
    QCOMPARE(getIt.buildLog(), (QStringList{"SettingsStorePlugin", "SecureStorePlugin", "SessionStore",
                                            "SessionRenewalService", "HttpClient", "ApiService",
                                            "SystemRemoteDataSource", "SystemRepository"}));
    const QStringList order = getIt.registrations();
    QCOMPARE(order.size(), 110);
    QCOMPARE(order.first(), QStringLiteral("SettingsStorePlugin"));
    QCOMPARE(order.at(3), QStringLiteral("KovraAppController"));
    QCOMPARE(order.at(4), QStringLiteral("AppLocale"));
    // Positions count from 0, so this is the 46th registration. One added earlier in the list
    // moves it and those after it.
    QCOMPARE(order.at(45), QStringLiteral("SystemRepository"));
    QCOMPARE(order.last(), QStringLiteral("FetchCustomersListUseCase"));
}

QTEST_MAIN(TestAuth)
#include "tst_auth.moc"
