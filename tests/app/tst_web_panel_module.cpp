#include "app_routes.h"
#include "core/container/app_plugins.h"
#include "core/navigation/controller_registry.h"
#include "qt/loadable_web_view_plugin.h"
#include "routes/web_panel_module.h"
#include "test_app.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {
bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
} // namespace

// The web engine comes with the web panel's module, loaded when the panel
// first opens. The cases run in order: the module stays for the process.
class TestWebPanelModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void signInAndSignOutLeaveTheEngineUnloaded();
    void panelRouteLoadsTheModuleAndTheEngine();

private:
    std::unique_ptr<TestApp> app;
    QWidget root;
};

void TestWebPanelModule::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    app = std::make_unique<TestApp>();
    attachAppRoutes(root, QSize(1024, 700));
    root.show();
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
}

void TestWebPanelModule::cleanupTestCase()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    app.reset();
}

void TestWebPanelModule::signInAndSignOutLeaveTheEngineUnloaded()
{
    QVERIFY(Router::instance().offAllNamed(QStringLiteral("/login")));
    QVERIFY(Router::instance().currentPage());
    QTest::qWait(0);
    // Signing out clears the panel's data: with no panel yet there is none,
    // and the engine is not loaded for it.
    auto *webView = AppPlugins::get<LoadableWebViewPlugin>();
    QVERIFY(webView);
    webView->clearBrowsingData();
    QVERIFY(!webView->hasImplementation());
    QVERIFY(!WebPanelModule::isLoaded());
    QVERIFY(!webEngineMapped());
}

void TestWebPanelModule::panelRouteLoadsTheModuleAndTheEngine()
{
    app->signIn();
    QVERIFY(Router::instance().offAllNamed(QStringLiteral("/panel_webview")));
    QVERIFY2(WebPanelModule::isLoaded(), qPrintable(WebPanelModule::error()));
    QVERIFY(Router::instance().currentPage()->inherits("PanelWebViewPage"));
    QVERIFY(AppPlugins::get<LoadableWebViewPlugin>()->hasImplementation());
    QVERIFY(webEngineMapped());
    // A second visit keeps the one module.
    QVERIFY(Router::instance().offAllNamed(QStringLiteral("/login")));
    QVERIFY(Router::instance().offAllNamed(QStringLiteral("/panel_webview")));
    QVERIFY(Router::instance().currentPage()->inherits("PanelWebViewPage"));
    QVERIFY(Router::instance().offAllNamed(QStringLiteral("/login")));
}

QTEST_MAIN(TestWebPanelModule)
#include "tst_web_panel_module.moc"
