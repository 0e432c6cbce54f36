/*
 * Checks the app's route table and opens each page in it through the shared Router. One filled
 * container and one root widget serve the whole run: they are set up once, and each route is
 * opened in turn on the same router, which is emptied before the next. The table is checked on its
 * own for size, name form, order and duplicates, and then against the name lists of the areas, so
 * the two cannot drift apart unnoticed.
 */
#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/route_names/about_route_names.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/net_worth_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "routes/app_pages.h"
#include "test_app.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <memory>

class TestAppPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tableHoldsEveryRouteOnce();
    void everyRouteOpens_data();
    void everyRouteOpens();
    void everyAreaNameIsInTheTableOnce();

private:
    // Pages that load data at start take their use cases from a filled container.
    std::unique_ptr<TestApp> app;
    QWidget root;
    Router &router = Router::instance();
};

void TestAppPages::initTestCase()
{
    app = std::make_unique<TestApp>();
    attachAppRoutes(root);
}

void TestAppPages::cleanupTestCase()
{
    // The order matters: pages and controllers go before the container that pages take their use
    // cases from.
    router.clear();
    ControllerRegistry::instance().releaseAll();
    app.reset();
}

void TestAppPages::tableHoldsEveryRouteOnce()
{
    const QList<RouteEntry> &pages = AppPages::pages();
    // A new route changes this count and the one below.
    QCOMPARE(pages.size(), 122);
    QCOMPARE(&AppPages::pages(), &pages); // built once
    QSet<QString> names;
    for (const RouteEntry &route : pages) {
        QVERIFY2(route.name.startsWith(u'/'), qPrintable(route.name));
        // Holds only when the name has no upper-case letter.
        QCOMPARE(route.name, route.name.toLower());
        QVERIFY(route.page);
        names.insert(route.name);
    }
    // The set drops repeats, so one name entered twice among 122 routes would leave 121 here.
    QCOMPARE(names.size(), 122);
    QCOMPARE(pages.first().name, ShellRoutes::splash);
    // Together with the first and last names this pins the order: a route inserted anywhere before
    // the hub moves it off index 16.
    QCOMPARE(pages.at(16).name, ShellRoutes::cashChequeHub);
    QCOMPARE(pages.last().name, AboutRoutes::deleteAccount);
}

void TestAppPages::everyRouteOpens_data()
{
    QTest::addColumn<QString>("name");
    // One row per route, so a failure names its route and the remaining routes still run.
    for (const RouteEntry &route : AppPages::pages())
        QTest::newRow(qPrintable(route.name)) << route.name;
}

void TestAppPages::everyRouteOpens()
{
    QFETCH(QString, name);
    // The same arguments go to every route, whichever of them its page reads.
    const QVariantMap arguments{{QStringLiteral("number"), 12}, {QStringLiteral("accountName"), QStringLiteral("Cash")}};
    // The previous route's controllers leave with it.
    router.clear();

    QVERIFY(router.offAllNamed(name, arguments));
    QCOMPARE(router.currentRoute(), name);
    QWidget *page = router.currentPage();
    // QVERIFY leaves the function on failure, so the searches below never run on a null page.
    QVERIFY(page);
    QCOMPARE(router.stack()->currentWidget(), page);
    // A route of a module that lacks it shows why instead of its page.
    QVERIFY2(!page->findChild<QLabel *>(QStringLiteral("moduleMissingDetail")), qPrintable(name));
    // No page draws through a drop-shadow effect: it would draw all it covers
    // off screen and blur it again on every frame (a cached shadow is painted instead).
    QVERIFY2(!page->findChild<QGraphicsDropShadowEffect *>(), qPrintable(name));
}

void TestAppPages::everyAreaNameIsInTheTableOnce()
{
    // The areas' lists are the table: each name in it once, nothing else in it.
    const QStringList built = ShellRoutes::names() + TradingRoutes::names() + RemittancesRoutes::names()
                              + CashChequeRoutes::names() + AboutRoutes::names() + BanksRoutes::names()
                              + TransfersRoutes::names() + AccountsRoutes::names() + DebtorsRoutes::names()
                              + StatementRoutes::names() + RatesRoutes::names() + CustomersRoutes::names()
                              + OrdersRoutes::names() + NetWorthRoutes::names() + JournalRoutes::names()
                              + SystemRoutes::names() + ProfitLossRoutes::names() + ReportsRoutes::names();
    QStringList tableNames;
    for (const RouteEntry &route : AppPages::pages())
        tableNames << route.name;
    QStringList all = built;
    // A name listed twice, in one area or in two, makes the set smaller than the list.
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
    // The areas are joined in another order than the table's, and QCOMPARE compares lists position
    // by position, so both are sorted first.
    std::sort(all.begin(), all.end());
    std::sort(tableNames.begin(), tableNames.end());
    QCOMPARE(all, tableNames);
}

// Creates the application object before the test object, whose QWidget member cannot be
// constructed without one.
QTEST_MAIN(TestAppPages)
#include "tst_app_pages.moc"
