#include "app_routes.h"
#include "core/container/app_plugins.h"
#include "core/navigation/controller_registry.h"
#include "presentation/route_names/about_route_names.h"
#include "presentation/route_names/shell_route_names.h"
#include "qt/loadable_web_view_plugin.h"
#include "routes/route_module.h"
#include "test_app.h"

#include <QFile>
#include <QOpenGLContext>
#include <QStandardPaths>
#include <QTest>

namespace {
bool mapped(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
} // namespace

// The web panel with Qt WebEngine, and the feature pages, come in modules
// loaded when one of their routes first opens. This program links neither.
// The cases run in order: a module stays for the process.
class TestRouteModules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void signInAndSignOutLoadNoModule();
    void featureRouteLoadsThePagesModule();
    void panelRouteLoadsTheModuleAndTheEngine();
    void everyFeatureRouteHasItsPage();

private:
    std::unique_ptr<TestApp> app;
    QWidget root;
};

void TestRouteModules::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    app = std::make_unique<TestApp>();
    attachAppRoutes(root, QSize(1024, 700));
    root.show();
    // No OpenGL at start: the shared context comes with the panel.
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    QVERIFY(!QOpenGLContext::globalShareContext());
}

void TestRouteModules::cleanupTestCase()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    app.reset();
}

void TestRouteModules::signInAndSignOutLoadNoModule()
{
    QVERIFY(Router::instance().offAllNamed(ShellRoutes::splash));
    QVERIFY(Router::instance().offAllNamed(ShellRoutes::login));
    QVERIFY(eventBarrier());
    // Signing out clears the panel's data: with no panel yet there is none,
    // and the engine is not loaded for it.
    auto *webView = AppPlugins::get<LoadableWebViewPlugin>();
    QVERIFY(webView);
    webView->clearBrowsingData();
    QVERIFY(!webView->hasImplementation());
    QVERIFY(!LoadableRoutes::webPanel().isLoaded());
    QVERIFY(!LoadableRoutes::featurePages().isLoaded());
    QVERIFY(!mapped("libQt6WebEngineCore"));
    QVERIFY(!mapped("libNorvaltPages"));
    QVERIFY(!QOpenGLContext::globalShareContext());
}

void TestRouteModules::featureRouteLoadsThePagesModule()
{
    QVERIFY(Router::instance().offAllNamed(AboutRoutes::aboutUs));
    QVERIFY2(LoadableRoutes::featurePages().isLoaded(), qPrintable(LoadableRoutes::featurePages().error()));
    QVERIFY(Router::instance().currentPage()->inherits("AboutUsPage"));
    QVERIFY(mapped("libNorvaltPages"));
    QVERIFY(!mapped("libQt6WebEngineCore"));
}

void TestRouteModules::panelRouteLoadsTheModuleAndTheEngine()
{
    app->signIn();
    QVERIFY(Router::instance().offAllNamed(ShellRoutes::panelWebview));
    QVERIFY2(LoadableRoutes::webPanel().isLoaded(), qPrintable(LoadableRoutes::webPanel().error()));
    QVERIFY(Router::instance().currentPage()->inherits("PanelWebViewPage"));
    QVERIFY(AppPlugins::get<LoadableWebViewPlugin>()->hasImplementation());
    QVERIFY(mapped("libQt6WebEngineCore"));
    // Qt WebEngine found the shared context made before it loaded.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    QVERIFY(QOpenGLContext::globalShareContext());
    // A second visit keeps the one module.
    QVERIFY(Router::instance().offAllNamed(ShellRoutes::login));
    QVERIFY(Router::instance().offAllNamed(ShellRoutes::panelWebview));
    QVERIFY(Router::instance().currentPage()->inherits("PanelWebViewPage"));
    QVERIFY(Router::instance().offAllNamed(ShellRoutes::login));
}

void TestRouteModules::everyFeatureRouteHasItsPage()
{
    // The App's table names the module's routes (each route opening shows
    // its page: tst_app_pages); every route the module builds is reachable.
    RouteModule *module = LoadableRoutes::featurePages().load();
    QVERIFY(module);
    QStringList built;
    for (const RouteEntry &route : module->routes()) {
        QVERIFY2(!built.contains(route.name), qPrintable(route.name));
        QVERIFY(route.page);
        built << route.name;
        QVERIFY2(Router::instance().findRoute(route.name), qPrintable(route.name + QStringLiteral(" is not in the route table")));
    }
    QVERIFY(!built.isEmpty());
}

QTEST_MAIN(TestRouteModules)
#include "tst_route_modules.moc"
