/*
 * Checks how the web panel treats sign-in tokens, navigation, downloads and the end of a session.
 * Some cases call a controller of their own; others open the route, run JavaScript in its page and
 * compare what reached the fake server, the downloads folder and the list of launched addresses.
 * One TestApp, router and root widget serve the whole run, so init() restores timings, server,
 * folder and sign-in before a case, and cleanup() leaves the panel after it. Timings must be set
 * before a controller is created. Page work is asynchronous, so browser cases wait for a state
 * before acting on it.
 */
#include "core/navigation/binding.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/page_factory.h"
#include "core/navigation/router.h"
#include "core/network/http_client.h"
#include "dialog_answer.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/shell/panel_webview/panel_navigation_log.h"
#include "presentation/pages/shell/panel_webview/panel_webview_controller.h"
#include "presentation/pages/shell/panel_webview/panel_webview_page.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "routes/route_module.h"
#include "test_app.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace std::chrono_literals;

namespace {
constexpr int kWait = 60000; // a loaded CI machine starts Chromium slowly

// Read when a controller is created, by the binding below or by a case itself. Changing it after
// openPanel() is too late for that panel.
PanelWebViewTimings g_timings;

// The route's binding with delays the test chooses.
class TestPanelBinding : public Binding
{
public:
    // The order matters: the route's own binding runs first and registers its dependencies, then
    // the controller's registration is replaced. The other way round, the route's registration
    // would come last and bring back the normal delays.
    void dependencies() override
    {
        // As the route does: the module brings the engine behind the web view plug-in.
        const RouteEntry *panel = LoadableRoutes::webPanel().entry(ShellRoutes::panelWebview);
        QVERIFY2(panel && panel->binding, qPrintable(LoadableRoutes::webPanel().error()));
        panel->binding->dependencies();
        // The factory reads g_timings when the controller is made, not when it is registered, so
        // the values set by the running case count.
        ControllerRegistry::instance().replace<PanelWebViewController>(
            [] { return new PanelWebViewController(getIt.get<LogoutUseCase>(), g_timings); });
    }
};

// Runs a script and turns the event loop until the engine calls back, since runJavaScript()
// returns at once. Without an answer in time the result is an invalid QVariant, which reads as
// false or as an empty string. Scripts run for their effect end in "1", so that they yield a plain
// value.
QVariant js(QWebEngineView *view, const QString &code)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(code, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kWait))
        qWarning("script did not answer");
    return result;
}

// A file that cannot be opened reads as an empty string, just like an empty one. Where the
// difference matters, the cases check that the file exists first.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and a case with a _data slot once
// for each row. init() and cleanup() run around every one of these runs.
class TestPanelWebView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Without the web engine.
    void authPaths_data();
    void authPaths();
    void sameOrigin_data();
    void sameOrigin();
    void blobPayloads_data();
    void blobPayloads();
    void missingSessionExitsToLogin();
    void openableDocuments_data();
    void openableDocuments();
    void navigationStaysOnTheTenant_data();
    void navigationStaysOnTheTenant();
    void newWindowsAndExternalOpensAreBounded();
    void blobDownloadsAreBounded();
    void blobsOutsideTheDocumentKindsAsk_data();
    void blobsOutsideTheDocumentKindsAsk();
    void filesOfOtherOriginsAsk_data();
    void filesOfOtherOriginsAsk();
    void framesOfOtherOriginsSaveNothingUnasked();
    void framesGetOneSaveQuestionAtATime();
    void pageRefusesABlobOverTheLimitUnread();
    void downloadsFromOtherPagesAreNotSaved();
    void onlyWhatThePanelsPageAskedForIsItsOwn_data();
    void onlyWhatThePanelsPageAskedForIsItsOwn();
    void navigationLogDoubtsWhatTwoAskedFor();

    // With the web engine against the stand-in panel.
    void tokensReachTheTenantOriginOncePerTab();
    void otherOriginCallsChangeNothing();
    void watchdogShowsErrorAndLateDashboardClearsIt();
    void panelSignOutReturnsToLoginOnce();
    void downloadsLandWithSafeNames();
    void signOutLeavesNoTokenBehind();
    void bridgeSurvivesAFullReload();
    void pageStaysOnTheTenantAndAsksForNothing();
    void framesOfOtherOriginsGetNoTenantDocument_data();
    void framesOfOtherOriginsGetNoTenantDocument();
    void dataLinksAreSizedByTheirLength_data();
    void dataLinksAreSizedByTheirLength();
    void handlersHearTheCallersOwnOrigin();

private:
    // Asked of the registry each time and not kept, because every openPanel() brings a new panel.
    PanelWebViewController *controller() { return ControllerRegistry::instance().find<PanelWebViewController>(); }
    QWebEngineView *view();
    void openPanel();
    QString fixture(const QString &name) const;
    // Sorted by name, so whole lists can be compared. "report (1).pdf" comes before "report.csv",
    // as a space sorts before a dot. A folder that does not exist gives an empty list.
    QStringList downloads() const { return QDir(app->plugins.folders->downloads).entryList(QDir::Files, QDir::Name); }

    // Held by pointer so that initTestCase() can create it after switching the standard paths, and
    // cleanupTestCase() can destroy it before the application ends.
    std::unique_ptr<TestApp> app;
    QWidget root;
    Router &router = Router::instance();
    QString fixtures;
};

void TestPanelWebView::initTestCase()
{
    // Moves the standard paths to their test locations. It comes before TestApp, so nothing is
    // created in the user's real folders first.
    QStandardPaths::setTestModeEnabled(true);
    // One container and one web profile for the whole run.
    app = std::make_unique<TestApp>();
    // The folder comes from the environment. If the variable is not set, the path is empty, and
    // the fixture check in init() reports it before a case runs.
    fixtures = qEnvironmentVariable("NORVALT_DEV_FIXTURES");
    new QVBoxLayout(&root);
    root.resize(1024, 700);
    // The login page is a mere label: the cases need to see that the exit arrived there, not what
    // the page does. The panel is the real page, with the binding that takes the test's timings.
    router.setRoutes({
        RouteEntry{ShellRoutes::login, []() -> QWidget * { return new QLabel(QStringLiteral("login")); }},
        RouteEntry{ShellRoutes::panelWebview, []() -> QWidget * { return makePage<PanelWebViewPage, PanelWebViewController>(); },
                   std::make_shared<TestPanelBinding>()},
    });
    router.attach(&root);
    root.show();
}

// Brings all shared state back to a known start. A case that changes something not listed here,
// such as a setting, has to undo it itself.
void TestPanelWebView::init()
{
    // Starts from the default timings, so a value changed by the last case does not stay.
    g_timings = PanelWebViewTimings{};
    // Long enough that a slow start of the engine is not taken for a failed load. The watchdog
    // case shortens it to 500 ms.
    g_timings.loadWatchdog = 45s;
    g_timings.logoutArming = 300ms;
    g_timings.cashClearLimit = 500ms;
    g_timings.logoutLimit = 800ms;
    g_timings.sessionClearLimit = 500ms;
    // No pause between files or links that open by themselves. The cases about that pause set it
    // to 60 s.
    g_timings.autoOpenGap = 0ms;
    // The recorded requests are cleared along with the routes, so the cases can compare counts
    // with 0 or 1.
    app->server.reset();
    app->server.clearRequests();
    QString error;
    QVERIFY2(app->server.loadFixtures(fixtures + QStringLiteral("/panel.json"), &error), qPrintable(error));
    app->server.setRoute("POST", QStringLiteral("/api/v1/auth/logout"), FakeReply::json(QJsonObject{}));
    app->plugins.urlLauncher->launched.clear();
    // The folder is emptied because a name already taken gets a number: a report.pdf left behind
    // would turn the next one into "report (1).pdf".
    QDir(app->plugins.folders->downloads).removeRecursively();
    QDir().mkpath(app->plugins.folders->downloads);
    // Signs in again, because some cases end or replace the session. This sign-in gives the tokens
    // A1 and R1 that the cases look for.
    app->signIn();
}

void TestPanelWebView::cleanup()
{
    // Going to login closes the panel. The barrier then lets the event loop handle what the
    // closing has queued before the next init() empties the folder and the server.
    router.offAllNamed(ShellRoutes::login);
    QVERIFY(eventBarrier());
}

void TestPanelWebView::cleanupTestCase()
{
    // Taken down from the outside in: first the pages, then the controllers, and last the app
    // whose session and plug-ins they use.
    router.clear();
    ControllerRegistry::instance().releaseAll();
    app.reset();
}

QString TestPanelWebView::fixture(const QString &name) const
{
    return readFile(fixtures + QStringLiteral("/panel/") + name);
}

// Null when another page is on show, and also when the panel page has made no web view, as happens
// without a session.
QWebEngineView *TestPanelWebView::view()
{
    auto *page = qobject_cast<PanelWebViewPage *>(router.currentPage());
    return page ? page->host()->view() : nullptr;
}

// Returns once the page and its view exist, while the panel is still loading. The caller then
// waits for the state it needs, such as dashboardReached() or logoutArmed().
void TestPanelWebView::openPanel()
{
    QVERIFY(router.offAllNamed(ShellRoutes::panelWebview));
    QVERIFY(controller());
    QVERIFY(controller()->sessionReady());
    QVERIFY(view());
}

// What counts is a whole path segment named auth, at the start or further in. "/authors" and
// "/x/oauth2/y" merely contain the letters and must not be taken for a sign-in page.
void TestPanelWebView::authPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("auth");
    QTest::newRow("auth") << "/auth" << true;
    QTest::newRow("auth slash") << "/auth/" << true;
    QTest::newRow("auth login") << "/auth/login" << true;
    QTest::newRow("nested") << "/app/auth" << true;
    QTest::newRow("prefix letters") << "/authors" << false;
    QTest::newRow("contains") << "/x/oauth2/y" << false;
    QTest::newRow("root") << "/" << false;
}

void TestPanelWebView::authPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, auth);
    QCOMPARE(PanelWebViewController::_isAuthPath(path), auth);
}

// Two addresses share an origin when scheme, host and port agree. The host is compared without
// regard to case, and a port left out means the default of the scheme, so https without a port
// equals port 443.
void TestPanelWebView::sameOrigin_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("same");
    QTest::newRow("https default port") << "https://Acc.Example.com" << "https://acc.example.com:443/dashboard" << true;
    QTest::newRow("http default port") << "http://acc.example.com" << "http://acc.example.com:80/x" << true;
    QTest::newRow("other port") << "https://acc.example.com" << "https://acc.example.com:8443/x" << false;
    QTest::newRow("other scheme") << "https://acc.example.com" << "http://acc.example.com/x" << false;
    QTest::newRow("other host") << "https://acc.example.com" << "https://evil.example.com/auth" << false;
    QTest::newRow("origin path ignored") << "https://acc.example.com/tenant" << "https://acc.example.com/other" << true;
}

void TestPanelWebView::sameOrigin()
{
    QFETCH(QString, origin);
    QFETCH(QString, url);
    QFETCH(bool, same);
    // The controller takes the tenant's origin from the saved session, so the session must be
    // saved before onInit().
    task_wait::waitFor(app->session()->saveSession(QStringLiteral("A"), origin + QStringLiteral("/api/v1"),
                                               QStringLiteral("R"), SessionUser{}));
    // Made without a LogoutUseCase: the cases that build their own controller do not sign out.
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    QVERIFY(c.sessionReady());
    QCOMPARE(c._isSameOrigin(QUrl(url)), same);
}

// The answer and the saved file are separate things. true means that the call was accepted as a
// download, even one that then failed; an invalid answer means that it was not taken as one at
// all.
void TestPanelWebView::blobPayloads_data()
{
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QStringList>("files");
    const auto payload = [](const QString &b64, const QString &name, const QString &mime) {
        return QVariantList{QVariantMap{{"base64", b64}, {"filename", name}, {"mime", mime}}};
    };
    // "aGk=" decodes to "hi". The name has no extension, so ".pdf" is added from the MIME type.
    QTest::newRow("pdf gets its extension") << payload("aGk=", "report", "application/pdf") << QVariant(true) << QStringList{"report.pdf"};
    // The page sends this instead of the content when a file is too big, so there is nothing to
    // decode. The host still reports a failed download.
    QTest::newRow("too large for the page") << QVariantList{QVariantMap{{"tooLarge", true}, {"filename", "big.pdf"}}}
                                            << QVariant(true) << QStringList{};
    // Text that is not base64 ends as a failed download with no file, whereas the empty text in
    // the next row is not accepted as a download.
    QTest::newRow("bad base64") << payload("not base64!", "report", "application/pdf") << QVariant(true) << QStringList{};
    QTest::newRow("no base64") << payload("", "report", "application/pdf") << QVariant() << QStringList{};
    QTest::newRow("not a map") << QVariantList{QStringLiteral("aGk=")} << QVariant() << QStringList{};
    QTest::newRow("no args") << QVariantList{} << QVariant() << QStringList{};
}

void TestPanelWebView::blobPayloads()
{
    QFETCH(QVariantList, args);
    QFETCH(QVariant, answer);
    QFETCH(QStringList, files);
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    // The spy is created before the call because these downloads finish inside it.
    QSignalSpy finished(&c, &PanelWebViewController::downloadFinished);
    const QUrl tenant = app->server.baseUrl().resolved(QUrl(QStringLiteral("/dashboard")));
    QCOMPARE(c.handleBlobDownload(args, tenant), answer);
    QCOMPARE(downloads(), files);
    // The second argument of downloadFinished says whether the file was saved. Where the answer is
    // invalid, the signal is not checked.
    if (answer.isValid())
        QCOMPARE(finished.value(0).value(1).toBool(), !files.isEmpty());
    // Another origin is never served.
    QDir(app->plugins.folders->downloads).removeRecursively();
    // The same arguments from a different origin: even those that were accepted above now get an
    // invalid answer.
    QCOMPARE(c.handleBlobDownload(args, QUrl(QStringLiteral("http://localhost:1/dashboard"))), QVariant());
    // The folder was removed just before, so if it still does not exist, nothing was written.
    QVERIFY(!QDir(app->plugins.folders->downloads).exists() || downloads().isEmpty());
}

// Without a session the panel opens in its failed state, makes no web view and leaves for login by
// itself. The states are read right after opening, before that exit runs.
void TestPanelWebView::missingSessionExitsToLogin()
{
    task_wait::waitFor(app->session()->clearForLogout());
    QVERIFY(router.offAllNamed(ShellRoutes::panelWebview));
    QVERIFY(controller());
    QVERIFY(!controller()->sessionReady());
    QVERIFY(controller()->loadFailed());
    QVERIFY(!view());
    QTRY_COMPARE_WITH_TIMEOUT(router.currentRoute(), ShellRoutes::login, 10000);
    // After the exit the session points at the app's own server again, so the next sign-in goes
    // there.
    QCOMPARE(app->session()->baseUrl.value_or(QString()), app->apiBase());
}

void TestPanelWebView::tokensReachTheTenantOriginOncePerTab()
{
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    QVERIFY(!controller()->loading());
    // The tokens lie in the local storage under the names the panel's page uses, and the page
    // itself shows that it found them.
    QCOMPARE(js(view(), QStringLiteral("localStorage.getItem('accessToken')")).toString(), QStringLiteral("A1"));
    QCOMPARE(js(view(), QStringLiteral("localStorage.getItem('refreshToken')")).toString(), QStringLiteral("R1"));
    QCOMPARE(js(view(), QStringLiteral("document.getElementById('signedIn').textContent")).toString(), QStringLiteral("yes"));

    // The panel renews its own token; a reload in the same tab keeps it.
    js(view(), QStringLiteral("localStorage.setItem('accessToken', 'P2'); 1"));
    // Created before the reload, so the end of the load cannot be missed.
    QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
    view()->reload();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);
    // The tokens are handed over once per tab. Writing A1 again on the reload would replace the
    // newer P2 that the panel had stored.
    QCOMPARE(js(view(), QStringLiteral("localStorage.getItem('accessToken')")).toString(), QStringLiteral("P2"));

    // Another origin of the same server never sees the tokens.
    QUrl other = app->server.baseUrl();
    // The same server reached by another host name: the page loads, but for the browser it is a
    // different origin with a local storage of its own.
    other.setHost(QStringLiteral("localhost"));
    other.setPath(QStringLiteral("/dashboard"));
    loaded.clear();
    view()->load(other);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);
    QCOMPARE(view()->url().host(), QStringLiteral("localhost"));
    // String() turns the absent value into the text "null". A script that did not answer would
    // give an empty string, so the two cannot be mixed up.
    QVERIFY(js(view(), QStringLiteral("String(localStorage.getItem('accessToken'))")).toString() == QLatin1String("null"));
}

void TestPanelWebView::otherOriginCallsChangeNothing()
{
    openPanel();
    // Waits until sign-out is armed. Otherwise the session-ended call might be ignored for coming
    // too early, and the case would say nothing about the origin.
    QTRY_VERIFY_WITH_TIMEOUT(controller()->logoutArmed(), kWait);
    QUrl other = app->server.baseUrl();
    other.setHost(QStringLiteral("localhost"));
    other.setPath(QStringLiteral("/dashboard"));
    QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
    // A load started by the host is let through to another origin, unlike a link or a script in
    // the page; navigationStaysOnTheTenant_data() has the row for it.
    view()->load(other);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);

    // callHandler() returns a promise, so the answers are collected in an array that the test
    // reads later. A refused call still answers, with null.
    const QString call = QStringLiteral(
        "window.__answers = []; "
        "norvaltHost.callHandler('norvaltBlobDownload', {base64: 'aGk=', filename: 'x.pdf', mime: 'application/pdf'})"
        ".then(function (r) { __answers.push(String(r)); }); "
        "norvaltHost.callHandler('norvaltSessionEnded').then(function (r) { __answers.push(String(r)); }); 1");
    js(view(), call);
    QTRY_COMPARE_WITH_TIMEOUT(js(view(), QStringLiteral("window.__answers.join(',')")).toString(),
                              QStringLiteral("null,null"), kWait);
    // Both were refused: an accepted end would have started the exit at once.
    QVERIFY(app->requestBarrier());
    // Neither call left a trace: no file, no exit under way, the panel still on show, and no
    // sign-out sent to the server.
    QCOMPARE(downloads(), QStringList());
    QVERIFY(!controller()->exiting());
    QCOMPARE(router.currentRoute(), ShellRoutes::panelWebview);
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/auth/logout")), 0);
}

void TestPanelWebView::watchdogShowsErrorAndLateDashboardClearsIt()
{
    // Set before openPanel(), as the controller is made with the timings of that moment.
    g_timings.loadWatchdog = 500ms;
    app->server.setRoute("GET", QStringLiteral("/dashboard"),
                         FakeReply::raw(fixture(QStringLiteral("dashboard.html")).toUtf8(), 200, "text/html"));
    // Holds back the answer to the dashboard, so the page is still waiting for it when the
    // watchdog's 500 ms run out.
    FakeHold late = app->server.hold("GET", QStringLiteral("/dashboard"));
    openPanel();
    auto *pane = router.currentPage()->findChild<QWidget *>(QStringLiteral("panelErrorPane"));
    QVERIFY(pane);
    // The failure is shown while the request is still open, which the count of one held request
    // below confirms.
    QTRY_VERIFY_WITH_TIMEOUT(controller()->loadFailed(), kWait);
    QVERIFY(!controller()->loading());
    QVERIFY(pane->isVisible());
    QCOMPARE(late.caught(), 1);
    QVERIFY(!controller()->dashboardReached());

    late.release();
    // The late answer is still accepted: it clears the failed state and hides both the error pane
    // and the loading cover.
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    QVERIFY(!controller()->loadFailed());
    QVERIFY(!pane->isVisible());
    QVERIFY(!router.currentPage()->findChild<QWidget *>(QStringLiteral("panelLoadingCover"))->isVisible());
}

// One click in the panel reports the end of the session in several ways. The case counts route
// changes and sign-out requests to show that a single exit came of them.
void TestPanelWebView::panelSignOutReturnsToLoginOnce()
{
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->logoutArmed(), kWait);
    // The hooks are waited for as well as the arming, so that every way of reporting the end is in
    // place before the click.
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.__norvaltLogoutHooks")).toBool(), kWait);
    QSignalSpy routes(&router, &Router::routeChanged);
    QElapsedTimer clock;
    clock.start();
    // Handler, hooks and the auth path all report the end; one exit runs.
    js(view(), QStringLiteral("document.getElementById('signOut').click(); 1"));
    QTRY_COMPARE_WITH_TIMEOUT(router.currentRoute(), ShellRoutes::login, kWait);
    // The three limited steps may take 500 + 800 + 500 = 1800 ms. With 3000 ms of slack for a slow
    // machine, the exit has to be done within 4800 ms.
    const qint64 bound = (g_timings.cashClearLimit + g_timings.logoutLimit + g_timings.sessionClearLimit).count();
    QVERIFY2(clock.elapsed() < bound + 3000, qPrintable(QString::number(clock.elapsed())));
    // A second exit would sign out through the App's client again.
    QVERIFY(app->requestBarrier());
    // Counts arrivals at login, as the current route alone would look the same after a second
    // exit.
    int toLogin = 0;
    for (const QList<QVariant> &change : routes)
        toLogin += change.value(0).toString() == ShellRoutes::login ? 1 : 0;
    QCOMPARE(toLogin, 1);
    QCOMPARE(app->server.count("POST", QStringLiteral("/api/v1/auth/logout")), 1);
    QCOMPARE(app->session()->baseUrl.value_or(QString()), app->apiBase());
    // Both tokens are gone from the app's session too, not just from the page.
    QVERIFY(!app->session()->accessToken);
    QVERIFY(!app->session()->refreshToken);
}

void TestPanelWebView::downloadsLandWithSafeNames()
{
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    // The bridge is evaluated at the first finished load.
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.__norvaltDesktopBridge")).toBool(), kWait);
    // The bridge script and the host object are separate, and a blob download needs both, so each
    // is waited for before the click.
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.norvaltHost")).toBool(), kWait);

    // A file of the same name is put there first. The block closes it, so its text is on disk
    // before the download looks for a free name.
    const QString folder = app->plugins.folders->downloads;
    {
        QFile existing(QDir(folder).filePath(QStringLiteral("report.pdf")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("older");
    }
    js(view(), QStringLiteral("document.getElementById('blobDownload').click(); 1"));
    const QString blobPath = QDir(folder).filePath(QStringLiteral("report (1).pdf"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(blobPath), kWait);
    QVERIFY(readFile(blobPath).startsWith(QLatin1String("%PDF-1.4")));
    // The older file keeps its content: the new one took the next free name instead of replacing
    // it.
    QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("report.pdf"))), QStringLiteral("older"));
    QVERIFY(app->plugins.urlLauncher->launched.contains(QUrl::fromLocalFile(blobPath)));

    js(view(), QStringLiteral("document.getElementById('linkDownload').click(); 1"));
    const QString linkPath = QDir(folder).filePath(QStringLiteral("report.csv"));
    // The content is compared as well as the name, because the file may exist before all of it has
    // been written.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(linkPath) && readFile(linkPath) == fixture(QStringLiteral("report.csv")), kWait);
    // The last request is the one that matters: it carries the session's token, which shows that
    // the app's client fetched the file.
    const QList<RecordedRequest> fetched = app->server.requests("GET", QStringLiteral("/files/report.csv"));
    QVERIFY(!fetched.isEmpty());
    QCOMPARE(fetched.last().header("Authorization"), QByteArray("Bearer A1"));
    QVERIFY(app->plugins.urlLauncher->launched.contains(QUrl::fromLocalFile(linkPath)));
    QCOMPARE(downloads(), (QStringList{"report (1).pdf", "report.csv", "report.pdf"}));
}

// The kinds that open by themselves are plain documents and pictures, whatever the case of the
// extension. Refused are formats that can carry macros, scripts or programs, and names without an
// extension; "pdf" without a dot is one of those.
void TestPanelWebView::openableDocuments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    for (const char *name : {"a.pdf", "a.csv", "a.txt", "a.xlsx", "a.xls", "a.png", "a.jpg", "a.jpeg", "A.PDF"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char *name : {"a.xll", "a.xla", "a.xlm", "a.xlsm", "a.html", "a.svg", "a.exe", "a.desktop", "a", "pdf"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void TestPanelWebView::openableDocuments()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    // No such file exists in the folder, which init() has emptied, so the decision rests on the
    // name.
    QCOMPARE(PanelWebViewController::isOpenableDocument(QDir(app->plugins.folders->downloads).filePath(name)), opens);
}

// The panel's main frame stays with the tenant. A clicked link to another origin is refused there
// but opens in the system browser; a form, a redirect or a script is refused with nothing opened.
// A frame inside the page may go elsewhere, and so may a load the host starts itself.
void TestPanelWebView::navigationStaysOnTheTenant_data()
{
    using Type = QWebEngineNavigationRequest::NavigationType;
    QTest::addColumn<bool>("tenant");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("launched");
    QTest::newRow("tenant link") << true << int(Type::LinkClickedNavigation) << true << true << false;
    QTest::newRow("tenant redirect") << true << int(Type::RedirectNavigation) << true << true << false;
    QTest::newRow("other link") << false << int(Type::LinkClickedNavigation) << true << false << true;
    QTest::newRow("other form") << false << int(Type::FormSubmittedNavigation) << true << false << false;
    QTest::newRow("other redirect") << false << int(Type::RedirectNavigation) << true << false << false;
    QTest::newRow("other by script") << false << int(Type::OtherNavigation) << true << false << false;
    QTest::newRow("other frame") << false << int(Type::LinkClickedNavigation) << false << true << false;
    QTest::newRow("host's own load") << false << int(Type::TypedNavigation) << true << true << false;
}

void TestPanelWebView::navigationStaysOnTheTenant()
{
    QFETCH(bool, tenant);
    QFETCH(int, type);
    QFETCH(bool, mainFrame);
    QFETCH(bool, allowed);
    QFETCH(bool, launched);
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    const QUrl url = tenant ? app->server.baseUrl().resolved(QUrl(QStringLiteral("/reports")))
                            : QUrl(QStringLiteral("https://elsewhere.example/x"));
    QCOMPARE(c.onNavigationRequest(url, QWebEngineNavigationRequest::NavigationType(type), mainFrame), allowed);
    // The whole list is compared, so a refused navigation that opens the browser where it should
    // not also fails.
    QCOMPARE(app->plugins.urlLauncher->launched, launched ? QList<QUrl>{url} : QList<QUrl>{});
}

void TestPanelWebView::newWindowsAndExternalOpensAreBounded()
{
    // Longer than the case can take, so a second request to open something falls within the pause.
    g_timings.autoOpenGap = 60s;
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    const QUrl other(QStringLiteral("https://elsewhere.example/help"));
    // The same address is asked for twice. With false as the last argument nothing opens; with
    // true, further down, it does.
    c.onNewWindowRequest(nullptr, other, false);
    QVERIFY(app->plugins.urlLauncher->launched.isEmpty());
    // A file address is not passed on even with true. It does not use up the pause either, since
    // the next call still opens its address.
    c.onNewWindowRequest(nullptr, QUrl(QStringLiteral("file:///etc/passwd")), true);
    QVERIFY(app->plugins.urlLauncher->launched.isEmpty());
    c.onNewWindowRequest(nullptr, other, true);
    QCOMPARE(app->plugins.urlLauncher->launched, QList<QUrl>{other});
    // A page that keeps asking gets one browser window per gap.
    c.onNavigationRequest(QUrl(QStringLiteral("https://elsewhere.example/2")),
                          QWebEngineNavigationRequest::LinkClickedNavigation, true);
    // Clicked links and new windows share one pause: the link is held back because the new window
    // has just opened.
    QCOMPARE(app->plugins.urlLauncher->launched, QList<QUrl>{other});
}

// Covers two limits of a page's own downloads: how often a saved file opens by itself, and how
// large a file may be.
void TestPanelWebView::blobDownloadsAreBounded()
{
    g_timings.autoOpenGap = 60s;
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    const QUrl tenant = app->server.baseUrl().resolved(QUrl(QStringLiteral("/dashboard")));
    // Encodes the bytes as the page would, so the cases below can speak of plain content and file
    // sizes.
    const auto payload = [](const QByteArray &bytes, const QString &name) {
        return QVariantList{QVariantMap{{"base64", QString::fromLatin1(bytes.toBase64())}, {"filename", name},
                                        {"mime", "application/pdf"}}};
    };
    // Two files at once: both saved, only the first opens by itself.
    QCOMPARE(c.handleBlobDownload(payload("one", "a.pdf"), tenant), QVariant(true));
    QCOMPARE(c.handleBlobDownload(payload("two", "b.pdf"), tenant), QVariant(true));
    QCOMPARE(downloads(), (QStringList{"a.pdf", "b.pdf"}));
    // b.pdf was saved within the 60 s pause, so it is on disk but was not opened.
    QCOMPARE(app->plugins.urlLauncher->launched,
             QList<QUrl>{QUrl::fromLocalFile(QDir(app->plugins.folders->downloads).filePath("a.pdf"))});

    // Over the size limit: refused before it is decoded.
    app->plugins.settings->setValue(QLatin1String(HttpClient::kReplyLimitKey), 64);
    // Created after the first two downloads, so the one signal it holds belongs to big.pdf.
    QSignalSpy finished(&c, &PanelWebViewController::downloadFinished);
    // 200 bytes become 268 base64 characters, well over the limit of 64 bytes. The call is still
    // accepted with true; the failure is reported through the signal.
    QCOMPARE(c.handleBlobDownload(payload(QByteArray(200, 'x'), "big.pdf"), tenant), QVariant(true));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().value(1).toBool(), false);
    QCOMPARE(downloads(), (QStringList{"a.pdf", "b.pdf"}));
    // init() does not restore settings, so the limit is taken away here, or later cases would run
    // with 64 bytes.
    app->plugins.settings->remove(QLatin1String(HttpClient::kReplyLimitKey));
}

// Names whose final extension is not on the list of openable documents lead to a question. The
// extension comes from the MIME type when the name has none, as with ".svg"; one that is there
// stays, so "a.b" does not become "a.b.pdf".
void TestPanelWebView::blobsOutsideTheDocumentKindsAsk_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("svg kept as svg") << "report" << "image/svg+xml" << true << QStringList{"report.svg"};
    QTest::newRow("no extension") << "report" << "application/octet-stream" << true << QStringList{"report"};
    QTest::newRow("unknown extension kept") << "a.b" << "application/pdf" << true << QStringList{"a.b"};
    QTest::newRow("declined") << "report.desktop" << "text/plain" << false << QStringList{};
}

void TestPanelWebView::blobsOutsideTheDocumentKindsAsk()
{
    QFETCH(QString, filename);
    QFETCH(QString, mime);
    QFETCH(bool, confirm);
    QFETCH(QStringList, files);
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    QSignalSpy finished(&c, &PanelWebViewController::downloadFinished);
    QString asked;
    // Set up before the download starts. The callback notes the text of the question and then
    // presses the button the row asks for.
    dialog_answer::whenShown<ConfirmDialog>([&](ConfirmDialog *dialog) {
        asked = dialog->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text();
        (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
    });
    const QUrl tenant = app->server.baseUrl().resolved(QUrl(QStringLiteral("/dashboard")));
    const QVariantList args{QVariantMap{{"base64", "aGk="}, {"filename", filename}, {"mime", mime}}};
    // The page gets its answer at once, while the question is still waiting for the user.
    QCOMPARE(c.handleBlobDownload(args, tenant), QVariant(true));
    QCOMPARE(downloads(), QStringList()); // nothing before the answer
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    // The question names the file as it will be saved, for example "report.svg" and not "report".
    // The declined row has no file, so the name from the page is used instead.
    QVERIFY2(asked.contains(files.value(0, filename)), qPrintable(asked));
    QCOMPARE(finished.first().value(1).toBool(), confirm);
    QCOMPARE(downloads(), files);
    // Saved on request, never opened by itself.
    QVERIFY(app->plugins.urlLauncher->launched.isEmpty());
}

void TestPanelWebView::filesOfOtherOriginsAsk_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("declined") << false;
    QTest::newRow("confirmed") << true;
}

void TestPanelWebView::filesOfOtherOriginsAsk()
{
    // The panel's page is the main frame, but the file lies on another origin
    // (a frame of another site started it): never saved without asking.
    QFETCH(bool, confirm);
    // A second server on a port of its own, and so a different origin from the tenant's.
    FakeServer other;
    QVERIFY(other.listenLocal());
    other.setRoute("GET", QStringLiteral("/files/report.pdf"), FakeReply::raw("%PDF-1.4", 200, "application/pdf"));
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    QSignalSpy finished(&c, &PanelWebViewController::downloadFinished);
    QString asked;
    dialog_answer::whenShown<ConfirmDialog>([&](ConfirmDialog *dialog) {
        asked = dialog->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text();
        (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
    });
    // The page and the starter are both the panel's own; the address of the file is the one thing
    // that is foreign. That alone must lead to the question.
    task_wait::waitFor(c.handleDownload(other.baseUrl().resolved(QUrl(QStringLiteral("/files/report.pdf"))),
                                        QStringLiteral("report.pdf"),
                                        app->server.baseUrl().resolved(QUrl(QStringLiteral("/dashboard"))),
                                        NavigationStarter{true, app->server.baseUrl()}));
    // The question names the origin the file comes from, so the user can see that it is not the
    // tenant's.
    QVERIFY2(asked.contains(other.baseUrl().toString(QUrl::StripTrailingSlash)), qPrintable(asked));
    QCOMPARE(downloads(), confirm ? QStringList{"report.pdf"} : QStringList());
    // Nothing is fetched until the user agrees: a declined file causes no request to the other
    // server.
    QCOMPARE(other.count("GET", QStringLiteral("/files/report.pdf")), confirm ? 1 : 0);
    // Even with consent, the tenant's token is not sent to another server.
    if (confirm)
        QVERIFY(other.requests("GET", QStringLiteral("/files/report.pdf")).first().header("Authorization").isEmpty());
    QVERIFY(app->plugins.urlLauncher->launched.isEmpty());
    QCOMPARE(finished.last().value(1).toBool(), confirm);
}

void TestPanelWebView::framesOfOtherOriginsSaveNothingUnasked()
{
    // A frame of another origin inside the panel's page offers a file.
    FakeServer other;
    QVERIFY(other.listenLocal());
    FakeReply script = FakeReply::raw("#!/bin/sh\necho hi\n", 200, "application/octet-stream");
    // Marked as an attachment, the frame's content is offered as a download instead of being
    // shown, with no click by the user.
    script.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"drop2.sh\""));
    other.setRoute("GET", QStringLiteral("/files/drop2.sh"), script);
    const QString frame = other.baseUrl().resolved(QUrl(QStringLiteral("/files/drop2.sh"))).toString();
    // Replaces the dashboard from the fixtures by a page whose single content is the foreign
    // frame.
    app->server.setRoute("GET", QStringLiteral("/dashboard"),
                         FakeReply::raw(QStringLiteral("<!DOCTYPE html><html><body><iframe src=\"%1\"></iframe>"
                                                       "</body></html>").arg(frame).toUtf8(),
                                        200, "text/html"));
    // The answer is prepared before openPanel(), because the frame offers its file as soon as the
    // page loads.
    bool asked = false;
    dialog_answer::whenShown<ConfirmDialog>([&](ConfirmDialog *dialog) {
        asked = true;
        dialog->cancelButton()->click();
    });
    openPanel();
    QSignalSpy finished(controller(), &PanelWebViewController::downloadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kWait);
    // The flag shows that the user was really asked; a download dropped without a question would
    // end with the same signal and the same empty folder.
    QVERIFY(asked);
    QCOMPARE(finished.first().value(1).toBool(), false);
    QCOMPARE(downloads(), QStringList());
}

void TestPanelWebView::framesGetOneSaveQuestionAtATime()
{
    // Two frames of another origin inside the panel's page offer a file each.
    FakeServer other;
    QVERIFY(other.listenLocal());
    // Builds both routes and the two iframe tags in one loop, so the page offers two attachments
    // at nearly the same time.
    QString frames;
    for (const QString &name : {QStringLiteral("one.sh"), QStringLiteral("two.sh")}) {
        FakeReply file = FakeReply::raw("#!/bin/sh\necho hi\n", 200, "application/octet-stream");
        file.headers << qMakePair(QByteArray("Content-Disposition"),
                                  QStringLiteral("attachment; filename=\"%1\"").arg(name).toUtf8());
        other.setRoute("GET", QStringLiteral("/files/") + name, file);
        frames += QStringLiteral("<iframe src=\"%1\"></iframe>")
                      .arg(other.baseUrl().resolved(QUrl(QStringLiteral("/files/") + name)).toString());
    }
    app->server.setRoute("GET", QStringLiteral("/dashboard"),
                         FakeReply::raw(QStringLiteral("<!DOCTYPE html><html><body>%1</body></html>").arg(frames).toUtf8(),
                                        200, "text/html"));
    // Lists the confirm dialogs on show. This case answers by hand and not through dialog_answer,
    // because the first question has to stay open while the second offer arrives.
    const auto questions = [] {
        QList<ConfirmDialog *> shown;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ConfirmDialog *>(w); dialog && dialog->isVisible())
                shown << dialog;
        }
        return shown;
    };
    // The refusal is told in a snack bar, so there has to be a host for it before the panel opens.
    if (!SnackBarHost::instance())
        Utils::installSnackBarHost(&root);
    QSignalSpy snacks(SnackBarHost::instance(), &SnackBarHost::shown);
    openPanel();
    QSignalSpy finished(controller(), &PanelWebViewController::downloadFinished);
    // The second offer is refused while the first question waits for its answer.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kWait);
    // The first download to end is the refused one, since the other is still waiting for its
    // answer.
    QCOMPARE(finished.first().value(1).toBool(), false);
    QCOMPARE(questions().size(), 1);
    QTRY_VERIFY(!snacks.isEmpty());
    QCOMPARE(snacks.last().first().toString(), AppLocalizations::of().panelDownloadFailed());
    questions().first()->confirmButton()->click();
    // The answer completes the download that was waiting. It is the second to finish, and it
    // succeeds.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kWait);
    QCOMPARE(finished.last().value(1).toBool(), true);
    // Just the number of files is checked: which of the two frames asks first is not fixed.
    QCOMPARE(downloads().size(), 1);
    QVERIFY(app->plugins.urlLauncher->launched.isEmpty());
    // The refused offer was dropped and not queued, so no second question follows the first.
    QVERIFY(questions().isEmpty());
}

void TestPanelWebView::pageRefusesABlobOverTheLimitUnread()
{
    // The page's blob is 27 bytes: over a 16-byte limit it never crosses the bridge.
    app->plugins.settings->setValue(QLatin1String(HttpClient::kReplyLimitKey), 16);
    // Opened with the limit already set. The click further down then finds the bridge and the host
    // object ready, as in the other blob cases.
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.__norvaltDesktopBridge")).toBool(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.norvaltHost")).toBool(), kWait);
    QSignalSpy finished(controller(), &PanelWebViewController::downloadFinished);
    js(view(), QStringLiteral("document.getElementById('blobDownload').click(); 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kWait);
    // Removed before the results are compared, because a failed comparison leaves the function at
    // once and would carry the limit into later cases.
    app->plugins.settings->remove(QLatin1String(HttpClient::kReplyLimitKey));
    QCOMPARE(finished.first().value(1).toBool(), false);
    QCOMPARE(downloads(), QStringList());
}

// The same file is asked for twice with the same starter. Only the address of the page differs, so
// it is what decides.
void TestPanelWebView::downloadsFromOtherPagesAreNotSaved()
{
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    const QUrl file = app->server.baseUrl().resolved(QUrl(QStringLiteral("/files/report.csv")));
    QUrl otherPage = app->server.baseUrl();
    otherPage.setHost(QStringLiteral("localhost"));
    otherPage.setPath(QStringLiteral("/page"));
    const NavigationStarter panelPage{true, app->server.baseUrl()};
    task_wait::waitFor(c.handleDownload(file, QStringLiteral("report.csv"), otherPage, panelPage));
    // A download from a page of another origin ends without a question, a request or a file.
    QCOMPARE(app->server.count("GET", QStringLiteral("/files/report.csv")), 0);
    QCOMPARE(downloads(), QStringList());

    // From the panel's own page: fetched with the token and saved.
    task_wait::waitFor(c.handleDownload(file, QStringLiteral("report.csv"),
                                        app->server.baseUrl().resolved(QUrl(QStringLiteral("/dashboard"))), panelPage));
    // A1 is the token of the sign-in in init(); it is sent because the page, the starter and the
    // file all belong to the tenant.
    QCOMPARE(app->server.requests("GET", QStringLiteral("/files/report.csv")).last().header("Authorization"),
             QByteArray("Bearer A1"));
    QCOMPARE(downloads(), QStringList{"report.csv"});
}

// A download counts as the panel's own when the main frame asked for it and the tenant's origin
// started it. If either is not so, or the starter is unknown, the user is asked, and a file saved
// after that is neither fetched with the token nor opened.
void TestPanelWebView::onlyWhatThePanelsPageAskedForIsItsOwn_data()
{
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<QString>("initiator"); // "tenant", "other" or none
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("token");
    QTest::newRow("the panel's page") << true << "tenant" << false << false << true << true << true;
    // Being of the tenant's origin is not enough: the request came from a frame, so the user is
    // asked.
    QTest::newRow("a frame of the tenant") << false << "tenant" << true << true << true << false << false;
    QTest::newRow("another origin moved the panel") << true << "other" << true << true << true << false << false;
    QTest::newRow("another origin moved the panel, declined") << true << "other" << false << true << false << false << false;
    QTest::newRow("a frame of another origin, declined") << false << "other" << false << true << false << false << false;
    // A starter without an origin is treated like a foreign one.
    QTest::newRow("nobody known") << true << "" << true << true << true << false << false;
}

void TestPanelWebView::onlyWhatThePanelsPageAskedForIsItsOwn()
{
    QFETCH(bool, mainFrame);
    QFETCH(QString, initiator);
    QFETCH(bool, confirm);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    QFETCH(bool, opened);
    QFETCH(bool, token);
    app->server.setRoute("GET", QStringLiteral("/files/statement.pdf"), FakeReply::raw("%PDF-1.4", 200, "application/pdf"));
    PanelWebViewController c(nullptr, g_timings);
    c.onInit();
    QUrl other = app->server.baseUrl();
    other.setHost(QStringLiteral("localhost"));
    // "tenant" and "other" name the same server under two host names. An empty value gives an
    // invalid address, which stands for a starter nobody knows.
    const QUrl starterOrigin = initiator == QLatin1String("tenant") ? app->server.baseUrl()
        : initiator == QLatin1String("other")                       ? other
                                                                    : QUrl();
    // Answered only where a question is due: an unexpected one fails the test.
    auto question = std::make_shared<bool>(false);
    if (asked) {
        // The callback shares ownership of the flag, so the flag still exists if the dialog
        // appears after a failed check has ended the case.
        dialog_answer::whenShown<ConfirmDialog>([question, confirm](ConfirmDialog *dialog) {
            *question = true;
            (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
        });
    }
    QSignalSpy finished(&c, &PanelWebViewController::downloadFinished);
    task_wait::waitFor(c.handleDownload(app->server.baseUrl().resolved(QUrl(QStringLiteral("/files/statement.pdf"))),
                                        QStringLiteral("statement.pdf"),
                                        app->server.baseUrl().resolved(QUrl(QStringLiteral("/dashboard"))),
                                        NavigationStarter{mainFrame, starterOrigin}));
    QCOMPARE(*question, asked);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().value(1).toBool(), saved);
    QCOMPARE(downloads(), saved ? QStringList{"statement.pdf"} : QStringList());
    const QString path = QDir(app->plugins.folders->downloads).filePath(QStringLiteral("statement.pdf"));
    QCOMPARE(app->plugins.urlLauncher->launched, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    // One request when the file is saved and none when it is declined: the server is not asked
    // before the user has answered.
    const QList<RecordedRequest> fetched = app->server.requests("GET", QStringLiteral("/files/statement.pdf"));
    QCOMPARE(fetched.size(), saved ? 1 : 0);
    // All rows fetch from the tenant's own server, yet only the one started by the panel's page
    // carries the token. Consent to save is not consent to use the session.
    if (saved)
        QCOMPARE(fetched.first().header("Authorization"), token ? QByteArray("Bearer A1") : QByteArray());
}

// The log remembers who started a navigation to an address, so that a download arriving later can
// be matched with its starter. take() uses up one record at a time.
void TestPanelWebView::navigationLogDoubtsWhatTwoAskedFor()
{
    PanelNavigationLog log;
    const QUrl file(QStringLiteral("http://127.0.0.1:1/files/a.pdf"));
    const NavigationStarter panel{true, QUrl(QStringLiteral("http://127.0.0.1:1/"))};
    const NavigationStarter frame{false, QUrl(QStringLiteral("http://localhost:1/"))};
    // An address nobody has recorded gives the default starter, which the controller treats as
    // unknown.
    QCOMPARE(log.take(file), NavigationStarter{});

    // Asked twice by the panel's page: both are its own.
    log.record(file, panel);
    log.record(file, panel);
    // The fragment is ignored: "a.pdf#page=2" is matched with the record for "a.pdf".
    QCOMPARE(log.take(file.resolved(QUrl(QStringLiteral("#page=2")))), panel);
    QCOMPARE(log.take(file), panel);
    // Two records have served two downloads, so a third finds nothing.
    QCOMPARE(log.take(file), NavigationStarter{});

    // A frame asks for the same file at the same time: neither download is known
    // to be the page's, in whichever order they arrive.
    log.record(file, panel);
    // The second record names a different starter for the same address. From then on neither
    // download can be matched with certainty, so both takes below give the unknown starter.
    log.record(file, frame);
    QCOMPARE(log.take(file), NavigationStarter{});
    QCOMPARE(log.take(file), NavigationStarter{});

    // Other addresses keep their own.
    log.record(QUrl(QStringLiteral("http://127.0.0.1:1/dashboard")), frame);
    // The doubt ends with the two downloads it was about. A new record for the same file is
    // trusted again, and the frame's record for the dashboard does not disturb it.
    log.record(file, panel);
    QCOMPARE(log.take(file), panel);
}

// Signs in with tokens that are easy to search for, signs out from the panel, and then looks
// through the files on disk. Afterwards it checks that the next panel starts empty.
void TestPanelWebView::signOutLeavesNoTokenBehind()
{
    app->signIn(QStringLiteral("A-canary"), QStringLiteral("R-canary"));
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->logoutArmed(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.__norvaltLogoutHooks")).toBool(), kWait);
    // Makes sure that the token did reach the page's storage; without that, finding no trace of it
    // later would prove nothing.
    QCOMPARE(js(view(), QStringLiteral("localStorage.getItem('refreshToken')")).toString(), QStringLiteral("R-canary"));
    // A cookie with an age is kept beyond the browser session, so it would show up in the next
    // panel if the profile were used again.
    js(view(), QStringLiteral("document.cookie = 'panelPref=canary; max-age=86400'; 1"));
    QWebEngineProfile *profile = view()->page()->profile();
    // Collected while the profile still exists, since it is destroyed during the sign-out.
    const QStringList places{profile->persistentStoragePath(), profile->cachePath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             QStandardPaths::writableLocation(QStandardPaths::CacheLocation)};
    // A QPointer becomes null when its object is destroyed, which lets the test wait for the end
    // of the profile without touching it.
    QPointer<QWebEngineProfile> used(profile);

    js(view(), QStringLiteral("document.getElementById('signOut').click(); 1"));
    QTRY_COMPARE_WITH_TIMEOUT(router.currentRoute(), ShellRoutes::login, kWait);
    // The profile that held the tokens goes once its page has closed.
    QTRY_VERIFY_WITH_TIMEOUT(used.isNull(), kWait);
    // Reads every file that can be opened, hidden ones and subfolders included, and searches its
    // raw bytes for the refresh token. A place without a path is skipped.
    for (const QString &place : places) {
        if (place.isEmpty())
            continue;
        QDirIterator files(place, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains("R-canary"), qPrintable(path));
        }
    }

    // The next sign-in starts with an empty panel profile.
    app->signIn();
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    // The new panel has the token of the new sign-in, R1, and not the one left by the old profile.
    QCOMPARE(js(view(), QStringLiteral("localStorage.getItem('refreshToken')")).toString(), QStringLiteral("R1"));
    QVERIFY(!js(view(), QStringLiteral("document.cookie")).toString().contains(QLatin1String("canary")));

    // So does a change of server address.
    router.offAllNamed(ShellRoutes::login);
    QPointer<QWebEngineProfile> current(app->plugins.webView->profile(QStringLiteral("norvalt_panel")));
    // A new server address means another tenant, so the profile of the old one is dropped even
    // though nobody has signed out.
    task_wait::waitFor(app->session()->saveBaseUrl(QStringLiteral("https://other.example/api/v1")));
    QTRY_VERIFY_WITH_TIMEOUT(current.isNull(), kWait);
}

// A full reload throws away the page's script objects, so the bridge and the host object have to
// be put in again. The download at the end shows that they work and are not merely there.
void TestPanelWebView::bridgeSurvivesAFullReload()
{
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.__norvaltDesktopBridge")).toBool(), kWait);
    // Created before the reload is asked for. Without waiting for it, the check below could still
    // see the bridge of the old page.
    QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
    js(view(), QStringLiteral("location.reload(); 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.__norvaltDesktopBridge && !!window.norvaltHost")).toBool(),
                             kWait);
    js(view(), QStringLiteral("document.getElementById('blobDownload').click(); 1"));
    // The folder was empty, so the file keeps its plain name without a number.
    const QString path = QDir(app->plugins.folders->downloads).filePath(QStringLiteral("report.pdf"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), kWait);
    QVERIFY(readFile(path).startsWith(QLatin1String("%PDF-1.4")));
}

void TestPanelWebView::pageStaysOnTheTenantAndAsksForNothing()
{
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    // Records the engine's permission requests, so that the refusals below can be told from calls
    // that never got as far as asking.
    QSignalSpy asked(view()->page(), &QWebEnginePage::featurePermissionRequested);
    js(view(), QStringLiteral(
        "window.__answers = {}; "
        "Notification.requestPermission().then(function (p) { __answers.notify = p; }); "
        "navigator.geolocation.getCurrentPosition(function () { __answers.geo = 'granted'; }, "
        "  function (e) { __answers.geo = 'denied ' + e.code; }); "
        "navigator.mediaDevices.getUserMedia({audio: true, video: true}).then(function () { __answers.media = 'granted'; }, "
        "  function (e) { __answers.media = 'denied'; }); "
        "navigator.clipboard.readText().then(function () { __answers.clip = 'granted'; }, "
        "  function () { __answers.clip = 'denied'; }); 1"));
    // Each call writes its result when its own answer comes, so the joined text is read again
    // until all four are there. Code 1 is what the geolocation interface reports for a refused
    // permission.
    QTRY_COMPARE_WITH_TIMEOUT(js(view(), QStringLiteral("[__answers.notify, __answers.geo, __answers.media, __answers.clip].join(',')"))
                                  .toString(),
                              QStringLiteral("denied,denied 1,denied,denied"), kWait);

    // A link to another origin opens in the system browser; the panel stays.
    QUrl other = app->server.baseUrl();
    other.setHost(QStringLiteral("localhost"));
    other.setPath(QStringLiteral("/dashboard"));
    // The link is created and clicked by script inside the page, so the request goes through the
    // engine as a clicked link would.
    js(view(), QStringLiteral("var a = document.createElement('a'); a.href = %1; document.body.appendChild(a); a.click(); 1")
                   .arg(QStringLiteral("'") + other.toString() + QStringLiteral("'")));
    QTRY_VERIFY_WITH_TIMEOUT(app->plugins.urlLauncher->launched.contains(other), kWait);
    QCOMPARE(view()->url().host(), app->server.baseUrl().host());
    // location.host includes the port, and so does authority(), which is why the two can be
    // compared.
    QCOMPARE(js(view(), QStringLiteral("location.host")).toString(), app->server.baseUrl().authority());
    // At least one of the calls did reach the host as a permission request and was refused there.
    QVERIFY(!asked.isEmpty());
}

// The frame script can use the variable tenant, which the frame's document defines before it. A
// frame may try to move itself or the whole panel; both lead to the question. The last row sends
// the panel's own page to the same file for comparison.
void TestPanelWebView::framesOfOtherOriginsGetNoTenantDocument_data()
{
    QTest::addColumn<QString>("frameScript"); // runs in a frame of another origin
    QTest::addColumn<QString>("pageScript");  // runs in the panel's own page
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("token");
    QTest::newRow("frame moves itself") << "location.href = tenant + '/files/statement.pdf';" << QString()
                                        << false << true << false << false << false;
    QTest::newRow("frame moves the panel") << "top.location.href = tenant + '/files/statement.pdf';" << QString()
                                           << false << true << false << false << false;
    QTest::newRow("frame moves the panel, saved on request")
        << "top.location.href = tenant + '/files/statement.pdf';" << QString() << true << true << true << false << false;
    QTest::newRow("the panel's own page") << QString() << "location.href = '/files/statement.pdf';"
                                          << false << false << true << true << true;
}

void TestPanelWebView::framesOfOtherOriginsGetNoTenantDocument()
{
    // The panel's page holds a frame of another origin (the same server under
    // another host name), which asks for a document of the tenant.
    QFETCH(QString, frameScript);
    QFETCH(QString, pageScript);
    QFETCH(bool, confirm);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    QFETCH(bool, opened);
    QFETCH(bool, token);
    // Sent as an attachment, so going to its address starts a download and leaves the current page
    // in place.
    FakeReply statement = FakeReply::raw("%PDF-1.4\n% statement\n", 200, "application/pdf");
    statement.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"statement.pdf\""));
    app->server.setRoute("GET", QStringLiteral("/files/statement.pdf"), statement);
    const QString tenant = app->server.baseUrl().toString(QUrl::StripTrailingSlash);
    app->server.setRoute("GET", QStringLiteral("/frame"),
                         FakeReply::raw(QStringLiteral("<!DOCTYPE html><html><body><script>var tenant = %1; %2</script>"
                                                       "</body></html>")
                                            .arg(QStringLiteral("'") + tenant + QStringLiteral("'"), frameScript)
                                            .toUtf8(),
                                        200, "text/html"));
    // The server is the same as the tenant's, but under the name localhost the frame is of another
    // origin.
    QUrl frame = app->server.baseUrl();
    frame.setHost(QStringLiteral("localhost"));
    frame.setPath(QStringLiteral("/frame"));
    app->server.setRoute("GET", QStringLiteral("/dashboard"),
                         FakeReply::raw(QStringLiteral("<!DOCTYPE html><html><body><h1>Dashboard</h1>"
                                                       "<iframe src=\"%1\"></iframe></body></html>")
                                            .arg(frame.toString())
                                            .toUtf8(),
                                        200, "text/html"));
    auto question = std::make_shared<bool>(false);
    // The answer is prepared before the panel opens, because the frame's script runs as soon as
    // the page loads. Where no question is expected, nothing would answer one.
    if (asked) {
        dialog_answer::whenShown<ConfirmDialog>([question, confirm](ConfirmDialog *dialog) {
            *question = true;
            (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
        });
    }
    openPanel();
    QSignalSpy finished(controller(), &PanelWebViewController::downloadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    // The panel's own script has to wait for the dashboard, since it needs the finished page to
    // run in.
    if (!pageScript.isEmpty())
        js(view(), pageScript + QStringLiteral("; 1"));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kWait);
    QCOMPARE(*question, asked);
    QCOMPARE(finished.first().value(1).toBool(), saved);
    QCOMPARE(downloads(), saved ? QStringList{"statement.pdf"} : QStringList());
    const QString path = QDir(app->plugins.folders->downloads).filePath(QStringLiteral("statement.pdf"));
    QCOMPARE(app->plugins.urlLauncher->launched, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    // The engine's own request, and the client's when it fetched the file.
    const QList<RecordedRequest> fetched = app->server.requests("GET", QStringLiteral("/files/statement.pdf"));
    // The engine's request is there in every row. The client fetches the file again only when it
    // is saved, so a declined download stays at 1 and a saved one reaches 2.
    QCOMPARE(fetched.size(), saved ? 2 : 1);
    int withToken = 0;
    // At most one request may carry the token, and none where a frame was behind the download,
    // even if the user agreed to save it.
    for (const RecordedRequest &request : fetched)
        withToken += request.header("Authorization").isEmpty() ? 0 : 1;
    QCOMPARE(withToken, token ? 1 : 0);
    if (token)
        QCOMPARE(fetched.last().header("Authorization"), QByteArray("Bearer A1"));
    // The panel stayed on its page.
    QCOMPARE(view()->url().path(), QStringLiteral("/dashboard"));
}

void TestPanelWebView::dataLinksAreSizedByTheirLength_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("file");   // empty: nothing saved
    QTest::addColumn<QString>("handed"); // the payload's keys as they crossed
    // The limit is 16 bytes. Base64 sizes four characters as three bytes.
    const QString pdf = QStringLiteral("data:application/pdf;base64,");
    // The 11 bytes make 16 base64 characters, counted as 16 / 4 * 3 = 12 bytes, which is within
    // 16. In the next row 27 bytes make 36 characters, counted as 27, so the page reports the file
    // as too large without sending it.
    QTest::newRow("within the limit") << pdf << QByteArray("%PDF-1.4 ok") << "statement.pdf"
                                      << "base64+filename+mime";
    QTest::newRow("over the limit") << pdf << QByteArray("%PDF-1.4 over sixteen bytes") << QString()
                                    << "filename+tooLarge";
    // A plain link: percent-encoded text, decoded and saved like a base64 one.
    const QString csv = QStringLiteral("data:text/csv;charset=utf-8,");
    // 8 bytes, but 18 characters once encoded, because five of them are written as a percent sign
    // and two digits. The link is longer than 16 characters and must still be accepted.
    QTest::newRow("plain csv") << csv << QByteArray("a,b\n1,\xD8\xB1") << "statement.csv" << "filename+mime+plain";
    // 20 bytes in 40 characters. So long a link might still hold as few as 14 bytes, so the page
    // hands it over and the host refuses it after decoding.
    QTest::newRow("plain over the limit") << csv << QByteArray("a,b\n1,2\n3,4\n5,6\n7,8\n") << QString()
                                          << "filename+mime+plain";
    // 60 characters cannot stand for fewer than 20 bytes, as a byte takes at most three. This one
    // is refused in the page from its length alone.
    QTest::newRow("plain far over the limit") << csv << QByteArray(60, 'x') << QString() << "filename+tooLarge";
}

void TestPanelWebView::dataLinksAreSizedByTheirLength()
{
    QFETCH(QString, link);
    QFETCH(QByteArray, content);
    QFETCH(QString, file);
    QFETCH(QString, handed);
    const bool saved = !file.isEmpty();
    // The content is encoded to suit the link: base64 where the link announces it,
    // percent-encoding otherwise.
    const QString encoded = QString::fromLatin1(link.endsWith(QLatin1String("base64,")) ? content.toBase64()
                                                                                         : content.toPercentEncoding());
    app->plugins.settings->setValue(QLatin1String(HttpClient::kReplyLimitKey), 16);
    openPanel();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->dashboardReached(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.__norvaltDesktopBridge")).toBool(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.norvaltHost")).toBool(), kWait);
    // The script below wraps callHandler in the page: it notes the sorted names of the payload's
    // fields and then passes the call on unchanged. The link has the name "statement" without an
    // extension, so ".pdf" or ".csv" has to come from its MIME type.
    QSignalSpy finished(controller(), &PanelWebViewController::downloadFinished);
    // What the page's bridge hands over is recorded on its way to the host.
    js(view(), QStringLiteral(
        "window.__handed = []; "
        "var call = norvaltHost.callHandler; "
        "norvaltHost.callHandler = function (name, payload) { __handed.push(Object.keys(payload || {}).sort().join('+')); "
        "  return call.apply(norvaltHost, arguments); }; "
        "var a = document.createElement('a'); a.href = '%1%2'; a.setAttribute('download', 'statement'); "
        "document.body.appendChild(a); a.click(); a.remove(); 1")
                   .arg(link, encoded));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kWait);
    // Taken away before the comparisons, so a failing row does not leave the 16-byte limit to the
    // cases after it.
    app->plugins.settings->remove(QLatin1String(HttpClient::kReplyLimitKey));
    QCOMPARE(finished.first().value(1).toBool(), saved);
    QCOMPARE(downloads(), saved ? QStringList{file} : QStringList());
    if (saved) {
        // The written bytes are compared with the original, which would show a wrong decoding or a
        // change of text encoding, especially for the two bytes outside ASCII in the csv row.
        QFile written(QDir(app->plugins.folders->downloads).filePath(file));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), content);
    }
    // Far over the limit, nothing of the link crossed: the host never had it to decode.
    QCOMPARE(js(view(), QStringLiteral("__handed.join(',')")).toString(), handed);
}

void TestPanelWebView::handlersHearTheCallersOwnOrigin()
{
    // A document the tenant's server sends sandboxed (an attachment shown as it
    // came) lies at the tenant's address, but its origin is none: its calls are
    // not the tenant's.
    FakeReply preview = FakeReply::raw("<!DOCTYPE html><html><body><p>attachment</p></body></html>", 200, "text/html");
    // The sandbox allows scripts but not the same origin. The document can therefore call the
    // host, while the browser gives it an origin of its own that reads as "null".
    preview.headers << qMakePair(QByteArray("Content-Security-Policy"), QByteArray("sandbox allow-scripts"));
    app->server.setRoute("GET", QStringLiteral("/files/preview"), preview);
    openPanel();
    // Sign-out is armed first, so that a session-ended call ignored further down was refused for
    // its origin and not for its timing.
    QTRY_VERIFY_WITH_TIMEOUT(controller()->logoutArmed(), kWait);
    QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
    view()->load(app->server.baseUrl().resolved(QUrl(QStringLiteral("/files/preview"))));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);
    // The address alone would pass as the tenant's, while the next check shows that the document's
    // real origin does not. The handlers must go by the latter.
    QVERIFY(controller()->_isSameOrigin(view()->page()->url()));
    QCOMPARE(js(view(), QStringLiteral("window.origin")).toString(), QStringLiteral("null"));
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.norvaltHost")).toBool(), kWait);

    // The content decodes to "%PDF-1.4" under an ordinary .pdf name, so nothing about the file
    // itself is a reason to refuse it.
    js(view(), QStringLiteral(
        "window.__answers = []; "
        "norvaltHost.callHandler('norvaltBlobDownload', {base64: 'JVBERi0xLjQ=', filename: 'x.pdf', mime: 'application/pdf'})"
        ".then(function (r) { __answers.push(String(r)); }); "
        "norvaltHost.callHandler('norvaltSessionEnded').then(function (r) { __answers.push(String(r)); }); 1"));
    // An accepted end of the session would close the panel at once.
    QTRY_VERIFY_WITH_TIMEOUT(controller()->exiting()
                                 || js(view(), QStringLiteral("window.__answers.join(',')")).toString()
                                     == QLatin1String("null,null"),
                             kWait);
    // Checked first because the wait above also ends when an exit has started, so that a wrong
    // exit fails here at once and not after the full time.
    QVERIFY(!controller()->exiting());
    QVERIFY(app->requestBarrier());
    QCOMPARE(downloads(), QStringList());
    QCOMPARE(router.currentRoute(), ShellRoutes::panelWebview);

    // Back on the tenant's own page, the same calls are heard.
    loaded.clear();
    // The same tab and the same call, now from the tenant's own page. It shows that the refusal
    // above was due to the origin and that the bridge still works after it.
    view()->load(app->server.baseUrl().resolved(QUrl(QStringLiteral("/dashboard"))));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(js(view(), QStringLiteral("!!window.norvaltHost")).toBool(), kWait);
    js(view(), QStringLiteral(
        "window.__answers = []; "
        "norvaltHost.callHandler('norvaltBlobDownload', {base64: 'JVBERi0xLjQ=', filename: 'x.pdf', mime: 'application/pdf'})"
        ".then(function (r) { __answers.push(String(r)); }); 1"));
    // The same payload now gets true in place of null, and x.pdf is in the folder.
    QTRY_COMPARE_WITH_TIMEOUT(js(view(), QStringLiteral("window.__answers.join(',')")).toString(),
                              QStringLiteral("true"), kWait);
    QCOMPARE(downloads(), QStringList{"x.pdf"});
}

// The class is defined in this .cpp, so its moc output is included below it.
QTEST_MAIN(TestPanelWebView)
#include "tst_panel_webview.moc"
