// Starting the client with --route: the option table, and a signed-in start
// that loads the profile before it opens the named page, against the fake server.
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/network/api_service.h"
#include "core/network/http_client.h"
#include "core/permissions/permission_service.h"
#include "core/session/logout_navigation.h"
#include "core/session/session_store.h"
#include "fake_plugins.h"
#include "fake_server.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "main.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"
#include "presentation/pages/shell/root/root_page.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/pages/shell/splash/splash_page.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/utils.h"
#include "routes/app_pages.h"
#include "start_options.h"
#include "task_wait.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <optional>

namespace {
// The fake server looks up replies and counts requests by method and path, so these carry the same
// /api/v1 prefix that storeSession puts after the server's base URL.
const QString kRefresh = QStringLiteral("/api/v1/auth/refresh");
const QString kLogin = QStringLiteral("/api/v1/auth/login");
const QString kProfile = QStringLiteral("/api/v1/auth/user/profile");

// A2 and R2 differ from the stored A1 and R1, so a request header shows whether the client sent
// the old token or the renewed one.
QJsonObject tokens()
{
    return QJsonObject{{"accessToken", "A2"}, {"refreshToken", "R2"}};
}

// A profile that hides saving a buy/sell voucher and names the base currency.
QJsonObject sellLimitedProfile()
{
    // The 2 for sell/create is the value for which PermissionService::can answers false in
    // namedRouteOpensWithTheProfileApplied. It also differs from the -1 an Arrival starts with, so
    // reading 2 proves that the profile was applied.
    return QJsonObject{{"loginname", "ali"},
                       {"fullname", "Ali"},
                       {"permissions", QJsonObject{{"sell", QJsonObject{{"create", 2}, {"update", 2}}}}},
                       {"baseCurrency", QJsonObject{{"id", 3}, {"name", "Toman"}}}};
}

// What the client knew at the moment a route came up.
struct Arrival
{
    QString route;
    // These defaults stay when a route comes up before PermissionService is registered, so an
    // early arrival reads as "no profile" instead of failing.
    bool profileLoaded = false;
    int sellCreate = -1;
    std::optional<qint64> baseCurrency;
};
} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so a row gets its own
// server, plugins and window. The router, the controller registry and getIt are shared by the
// whole process and have to be emptied by hand in cleanup.
class TestStartRoute : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
    void unknownRouteListsTheRoutes();

    void signedInStartOpensTheNamedRoute_data();
    void signedInStartOpensTheNamedRoute();
    void namedRouteOpensWithTheProfileApplied();
    void failedProfileLeavesTheRouteUnopened();
    void signInThenOpensTheNamedRoute();

private:
    void storeSession();
    void start(StartOptions options);
    // Reads shared state at the moment of the call, so it tells what a page could know on arrival
    // only when called from the routeChanged handler.
    Arrival arrivalAt(const QString &route) const;

    std::unique_ptr<FakeServer> server;
    std::unique_ptr<FakePlugins> plugins;
    std::unique_ptr<PluginRegistry> registry;
    std::unique_ptr<QWidget> window;
    // Owned by window as its child widget. It dangles once cleanup resets window, until the next
    // init sets it again.
    QWidget *rootView = nullptr;
    // One entry for each named route in the order shown; last() is the page a test ended on, and
    // it needs at least one arrival.
    QList<Arrival> arrivals;
    // The receiver is this test object, which outlives a single row. Without disconnecting it,
    // each init would add another watcher and one route change would be recorded several times.
    QMetaObject::Connection watch;
};

void TestStartRoute::init()
{
    Utils::resetForTest();
    server = std::make_unique<FakeServer>();
    QVERIFY(server->listenLocal());
    // These two replies let a signed-in start succeed. A test changes one by calling setRoute
    // again with the same method and path before the client asks for it.
    server->setRoute("POST", kRefresh, FakeReply::json(tokens()));
    server->setRoute("GET", kProfile, FakeReply::json(sellLimitedProfile()));
    plugins = std::make_unique<FakePlugins>();
    registry = std::make_unique<PluginRegistry>();
    plugins->registerAll(*registry);
    window = std::make_unique<QWidget>();
    window->resize(1024, 700);
    // The child is created first and then put into a layout that belongs to the window, so
    // rootView takes the window's size and is deleted with it.
    rootView = new QWidget(window.get());
    new QVBoxLayout(window.get());
    window->layout()->addWidget(rootView);
    arrivals.clear();
    // Taken when each route comes up, before anything of the page runs.
    watch = connect(&Router::instance(), &Router::routeChanged, this, [this](const QString &name) {
        // The router's current route is empty when no page is shown; skipping that name keeps
        // arrivals.last() on a real page.
        if (!name.isEmpty())
            arrivals << arrivalAt(name);
    });
}

void TestStartRoute::cleanup()
{
    // The last page's lookups end before the app goes, so none stays suspended.
    if (getIt.isBuilt<HttpClient>()) {
        // Qt makes each reply a child of the manager that sent it, so the manager's children are
        // the requests still held. The parser tests build no client, which the isBuilt check above
        // allows for.
        QNetworkAccessManager *network =
            getIt.get<HttpClient>()->findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
        // Searches again on each call, because replies are added and deleted while the event loop
        // runs between two polls.
        const auto running = [network] {
            const QList<QNetworkReply *> replies = network->findChildren<QNetworkReply *>();
            return std::any_of(replies.cbegin(), replies.cend(), [](QNetworkReply *r) { return r->isRunning(); });
        };
        // Both conditions are needed: a reply can have finished while the ApiService call that
        // awaited it has not yet resumed and ended.
        QTRY_VERIFY(!running() && getIt.get<ApiService>()->inProgress() == 0);
    }
    // The watcher goes first, so nothing the teardown does to the router can reach arrivalAt and
    // the container. After that the order runs from users to what they use: router, controllers,
    // window, container, registry, plugins and finally the server.
    disconnect(watch);
    ErrorHooks::uninstall();
    LogoutNavigation::goToLogin = nullptr;
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    window.reset();
    // deleteLater takes effect when an event loop handles it. Doing it here destroys the waiting
    // objects while the container still exists, so a destructor that looks up a service can find
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    getIt.reset();
    registry.reset();
    plugins.reset();
    Utils::resetForTest();
    server.reset();
}

// Must run before start, since the client reads the session while starting. Leaving it out gives
// the signed-out start that signInThenOpensTheNamedRoute uses.
void TestStartRoute::storeSession()
{
    // A temporary store over the same fakes that init registered. What it writes stays in the
    // fakes, where the client's own store finds it.
    SessionStore store(plugins->settings, plugins->secureStore);
    task_wait::waitFor(store.saveSession(QStringLiteral("A1"), server->baseUrl().toString() + QStringLiteral("/api/v1"),
                                     QStringLiteral("R1"), SessionUser{7, QStringLiteral("ali"), {}, 3}));
}

void TestStartRoute::start(StartOptions options)
{
    // Waits for appMain's task, not for the route: the splash can still be current afterwards, so
    // the tests poll for the page they expect.
    task_wait::waitFor(appMain(*registry, rootView, std::move(options)));
    window->show();
    // Keyboard focus needs an active window; the retry button's hasFocus check depends on this.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

Arrival TestStartRoute::arrivalAt(const QString &route) const
{
    Arrival arrival;
    arrival.route = route;
    // With no PermissionService registered, the permission and base currency lookups are skipped
    // and the defaults stand.
    if (getIt.isRegistered<PermissionService>()) {
        const auto permissions = getIt.get<PermissionService>();
        arrival.profileLoaded = permissions->profile.has_value();
        arrival.sellCreate = permissions->getPermission(QStringLiteral("sell"), QStringLiteral("create"));
        arrival.baseCurrency = TradesScope::baseCurrencyId();
    }
    return arrival;
}

// The route and routeArguments columns count only in rows with exit code -1. In the other rows the
// empty values are fillers that the test does not compare.
void TestStartRoute::parsesTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("routeArguments");
    QTest::addColumn<int>("exitCode"); // -1: the run goes on
    // An empty value is stricter than it looks: the test then demands that nothing at all is
    // printed.
    QTest::addColumn<QString>("output"); // a part of what is printed

    const QVariantMap none;
    QTest::newRow("no option") << QStringList{"Norvalt"} << "" << none << -1 << "";
    QTest::newRow("known route") << QStringList{"Norvalt", "--route", ShellRoutes::rootPage} << ShellRoutes::rootPage << none << -1 << "";
    // Covers both ways to pass a value, --route=name in one argument and --route-args followed by
    // the next, and checks that a nested object arrives as a nested map.
    QTest::newRow("route with arguments")
        << QStringList{"Norvalt", "--route=" + TradingRoutes::buySell, "--route-args", R"({"number": 12, "prefill": {"a": "b"}})"}
        << TradingRoutes::buySell << QVariantMap{{"number", 12}, {"prefill", QVariantMap{{"a", "b"}}}} << -1 << "";
    QTest::newRow("web panel named") << QStringList{"Norvalt", "--route", ShellRoutes::panelWebview} << ShellRoutes::panelWebview << none
                                     << -1 << "";
    QTest::newRow("unknown route") << QStringList{"Norvalt", "--route", "/nowhere"} << "" << none << 2
                                   << "unknown route \"/nowhere\"";
    // Login is in the page table, yet it is refused with the same words as a name that does not
    // exist.
    QTest::newRow("sign-in is no target") << QStringList{"Norvalt", "--route", ShellRoutes::login} << "" << none << 2
                                          << QStringLiteral("unknown route \"%1\"").arg(ShellRoutes::login);
    QTest::newRow("bad JSON") << QStringList{"Norvalt", "--route", ShellRoutes::rootPage, "--route-args", "{number: 1"} << ""
                              << none << 2 << "must be a JSON object";
    // Valid JSON is not enough: the top level has to be an object, because its keys become the
    // route's argument names.
    QTest::newRow("JSON that is no object")
        << QStringList{"Norvalt", "--route", ShellRoutes::rootPage, "--route-args", "[1, 2]"} << "" << none << 2
        << "must be a JSON object";
    // Even an empty object is refused without --route, so the presence of the option counts and
    // not its content.
    QTest::newRow("arguments without a route") << QStringList{"Norvalt", "--route-args", "{}"} << "" << none << 2
                                               << "--route-args needs --route";
    // Looks for no more than the word "route", so the rest of the message may change freely.
    QTest::newRow("route without a name") << QStringList{"Norvalt", "--route"} << "" << none << 2 << "route";
    QTest::newRow("help") << QStringList{"Norvalt", "--help"} << "" << none << 0 << "--route <name>";
    // The one row that prints something and still goes on: the unknown option causes a notice
    // while the route after it is read as usual.
    QTest::newRow("platform option is left alone")
        << QStringList{"Norvalt", "--remote-debugging-port=9222", "--route", ShellRoutes::rootPage} << ShellRoutes::rootPage << none
        << -1 << "ignoring unknown option";
}

void TestStartRoute::parsesTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, route);
    QFETCH(QVariantMap, routeArguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    const StartOptionsParse parsed = parseStartOptions(arguments);
    // A missing exit code means that the run goes on; value_or turns it into the -1 used in the
    // rows.
    QCOMPARE(parsed.exitCode.value_or(-1), exitCode);
    QVERIFY2(parsed.output.contains(output), qPrintable(parsed.output));
    // Any text contains the empty string, so the check above proves nothing for a row without
    // output and this one has to do it.
    if (output.isEmpty())
        QCOMPARE(parsed.output, QString());
    if (exitCode < 0) {
        QCOMPARE(parsed.options.route, route);
        QCOMPARE(QVariant(parsed.options.routeArguments), QVariant(routeArguments));
    }
}

void TestStartRoute::unknownRouteListsTheRoutes()
{
    // The real name is "/root_page". Without its slash it is refused instead of being completed,
    // and the answer lists the names that would work.
    const StartOptionsParse parsed = parseStartOptions({"Norvalt", "--route", "root_page"});
    QCOMPARE(parsed.exitCode.value_or(-1), 2);
    const QStringList lines = parsed.output.split(u'\n', Qt::SkipEmptyParts);
    QStringList listed;
    for (const QString &line : lines) {
        // The listed routes are the lines indented by two spaces; the error message itself is not
        // indented and drops out here.
        if (line.startsWith(QStringLiteral("  ")))
            listed << line.trimmed();
    }
    // Every route of the table but the two that lead to it.
    QCOMPARE(listed.size(), AppPages::pages().size() - 2);
    // Comparing lists also checks their order, so the printed list must follow startRouteNames
    // exactly.
    QCOMPARE(listed, startRouteNames());
    QVERIFY(listed.contains(ShellRoutes::rootPage));
    QVERIFY(listed.contains(TradingRoutes::buySell));
    QVERIFY(!listed.contains(ShellRoutes::splash));
    QVERIFY(!listed.contains(ShellRoutes::login));
}

void TestStartRoute::signedInStartOpensTheNamedRoute_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("ends");
    // True when the profile must be loaded before the page opens, false when the start must not
    // request it at all.
    QTest::addColumn<bool>("profileFirst");
    QTest::newRow("--route /root_page") << ShellRoutes::rootPage << ShellRoutes::rootPage << true;
    QTest::newRow("no option") << "" << ShellRoutes::panelWebview << false;
}

void TestStartRoute::signedInStartOpensTheNamedRoute()
{
    QFETCH(QString, route);
    QFETCH(QString, ends);
    QFETCH(bool, profileFirst);
    storeSession();

    start(StartOptions{route, {}});
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ends, 10000);
    // A single entry means that the page replaced the splash instead of being stacked on top of
    // it, so there is no splash to go back to.
    QCOMPARE(Router::instance().history(), QStringList{ends});
    QCOMPARE(server->count("POST", kRefresh), 1);

    // The profile was in place when the page came up, or never asked for on the web panel's way.
    QCOMPARE(arrivals.last().route, ends);
    QCOMPARE(arrivals.last().profileLoaded, profileFirst);
    // The web panel case ends here; the checks below concern the root page and its profile
    // controller.
    if (!profileFirst) {
        QCOMPARE(server->count("GET", kProfile), 0);
        return;
    }
    QVERIFY(qobject_cast<RootPage *>(Router::instance().currentPage()));
    // The root page loads it again as it always does; the second load refreshes it.
    auto *profile = ControllerRegistry::instance().find<ProfilePageController>();
    QVERIFY(profile);
    // The page's own load may still be running when the route is reached, so the version and the
    // request count are read after it ends.
    QTRY_VERIFY_WITH_TIMEOUT(!profile->loading(), 10000);
    QCOMPARE(profile->profileVersion(), 1);
    // One request came from the start before the route opened, the other from the root page.
    QCOMPARE(server->count("GET", kProfile), 2);
}

void TestStartRoute::namedRouteOpensWithTheProfileApplied()
{
    storeSession();
    // The number 0 is passed to show that an argument with a zero value still reaches the router,
    // which is checked below.
    start(StartOptions{TradingRoutes::buySell, QVariantMap{{"number", 0}}});
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), TradingRoutes::buySell, 10000);

    // The page came up with the user's rights and base currency already known:
    // saving a new voucher is hidden, base figures can be computed.
    const Arrival arrival = arrivals.last();
    QCOMPARE(arrival.route, TradingRoutes::buySell);
    QVERIFY(arrival.profileLoaded);
    QCOMPARE(arrival.sellCreate, 2);
    QCOMPARE(arrival.baseCurrency, std::optional<qint64>(3));
    QVERIFY(!getIt.get<PermissionService>()->can(QStringLiteral("sell"), QStringLiteral("create")));
    QCOMPARE(Router::instance().arguments().value(QStringLiteral("number")), QVariant(0));
    auto *page = qobject_cast<BuySellFormPage *>(Router::instance().currentPage());
    QVERIFY(page);
    // Finds the gate through its child's object name. It is called afresh on each poll, since the
    // page may build its content while loading, and gives null until the gate exists.
    const auto saveGate = [page]() -> PermissionGate * {
        for (PermissionGate *gate : page->findChildren<PermissionGate *>())
            if (gate->child() && gate->child()->objectName() == QLatin1String("ccSave"))
                return gate;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!page->showsLoading() && saveGate(), 10000);
    // isHidden tells the gate's own state; a test for not being visible would also pass if just a
    // parent were hidden.
    QVERIFY(saveGate()->isHidden());
    // One request in total: unlike the root page, this page relies on the profile the start has
    // loaded.
    QCOMPARE(server->count("GET", kProfile), 1);
    // The profile request went out with the renewed token.
    QCOMPARE(server->requests("GET", kProfile).first().header("Authorization"), QByteArray("Bearer A2"));
}

void TestStartRoute::failedProfileLeavesTheRouteUnopened()
{
    storeSession();
    server->setRoute("GET", kProfile, FakeReply::json(QJsonObject{{"message", "Profile service down"}}, 500));

    start(StartOptions{TradingRoutes::buySell, {}});
    auto *splash = qobject_cast<SplashPage *>(Router::instance().currentPage());
    QVERIFY(splash);
    // The pane is built on the first failure.
    QVERIFY(!splash->failure());
    // failure() is null until the pane is built, so it has to be tested before isVisible is called
    // on it.
    QTRY_VERIFY_WITH_TIMEOUT(splash->failure() && splash->failure()->isVisible(), 10000);
    QCOMPARE(server->count("GET", kProfile), 1);
    // The splash is still the sole entry, so the named route was not opened behind the failure
    // pane.
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::splash});
    QCOMPARE(splash->failureMessage()->text(), QStringLiteral("Profile service down"));
    QVERIFY(!splash->spinner()->isVisible());
    QVERIFY(splash->retryButton()->hasFocus());
    QVERIFY(!getIt.get<PermissionService>()->profile);

    // Retry once the server answers: the route opens with the profile in place.
    server->setRoute("GET", kProfile, FakeReply::json(sellLimitedProfile()).after(200));
    // Space presses the button that the focus check above found ready.
    QTest::keyClick(splash->retryButton(), Qt::Key_Space);
    // The reply is held back for 200 ms so that the spinner stays up long enough for the polling
    // to see it.
    QTRY_VERIFY(splash->spinner()->isVisible());
    QVERIFY(!splash->failure()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), TradingRoutes::buySell, 10000);
    QCOMPARE(server->count("GET", kProfile), 2);
    QCOMPARE(arrivals.last().sellCreate, 2);
    QCOMPARE(arrivals.last().baseCurrency, std::optional<qint64>(3));
}

void TestStartRoute::signInThenOpensTheNamedRoute()
{
    // Nothing stored: the sign-in page, then the profile, then the route.
    server->setRoute("POST", kLogin,
                    FakeReply::json(QJsonObject{{"accessToken", "A2"},
                                                {"refreshToken", "R2"},
                                                {"user", QJsonObject{{"userid", 4}, {"loginname", "ali"}}}}));
    // The 300 ms delay keeps the splash on screen after sign-in, so the checks below can catch it
    // before the root page replaces it.
    server->setRoute("GET", kProfile, FakeReply::json(sellLimitedProfile()).after(300));
    start(StartOptions{ShellRoutes::rootPage, {}});
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::login, 10000);
    auto *page = qobject_cast<LoginPage *>(Router::instance().currentPage());
    QVERIFY(page);
    // The bare server address is typed, without /api/v1. The login count on kLogin at the end
    // shows that the client adds that prefix.
    QTest::keyClicks(page->urlField()->lineEdit(), server->baseUrl().toString());
    QTest::keyClicks(page->loginnameField()->lineEdit(), QStringLiteral("ali"));
    QTest::keyClicks(page->passwordField()->lineEdit(), QStringLiteral("pw"));
    // Return in the password field submits the form. The page pointer is not used after this, as
    // the login page is replaced next.
    QTest::keyClick(page->passwordField()->lineEdit(), Qt::Key_Return);

    // The splash shows while the profile loads.
    QTRY_COMPARE(Router::instance().currentRoute(), ShellRoutes::splash);
    auto *splash = qobject_cast<SplashPage *>(Router::instance().currentPage());
    QVERIFY(splash);
    QTRY_VERIFY(splash->spinner()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRoute(), ShellRoutes::rootPage, 10000);
    // Neither the login page nor the splash is left in the history.
    QCOMPARE(Router::instance().history(), QStringList{ShellRoutes::rootPage});
    QVERIFY(arrivals.last().profileLoaded);
    QCOMPARE(server->count("POST", kLogin), 1);
    // No renewal after a fresh sign-in.
    QCOMPARE(server->count("POST", kRefresh), 0);
}

QTEST_MAIN(TestStartRoute)
#include "tst_start_route.moc"
