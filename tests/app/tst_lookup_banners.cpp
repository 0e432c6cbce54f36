// Every voucher form says when a lookup it waits on failed: the server's
// message under the toolbar with Retry, which loads the lookups again and
// fills the selects.
#include "api_path.h"
#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/journal_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/route_names/remittances_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Sent as the body of the 500 reply and later compared with the banner, which proves that the text
// shown is the server's own.
const QString kDown = QStringLiteral("Currencies are not reachable");
// A currency no fixture holds: a select that lists it was filled after Retry.
const QString kCurrency = QStringLiteral("XAU");

// Whether a select of the page lists the currency.
bool listsCurrency(QWidget *page)
{
    // The search goes through all descendants, hidden ones included, and one match is enough. A
    // page without selects gives false.
    const QList<SystemSearchSelect *> selects = page->findChildren<SystemSearchSelect *>();
    return std::any_of(selects.cbegin(), selects.cend(),
                       [](SystemSearchSelect *select) { return select->itemLabels().contains(kCurrency); });
}

// The path is taken by value because a coroutine can outlive its caller's arguments: a reference
// to a temporary would dangle after the first suspension.
QCoro::Task<void> loadLookup(QString path)
{
    const std::function<LookupItem(const QVariantMap &)> toItem = [](const QVariantMap &) {
        // Every row maps to the same item, since the callers care only whether the load failed.
        return LookupItem{1, QStringLiteral("x"), std::nullopt, false, std::nullopt};
    };
    QCoro::Task<QList<LookupItem>> loading = systemLoadLookups(path, toItem);
    co_await std::move(loading);
}
} // namespace

class TstLookupBanners : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void failedLookupShowsAndRetryRefills_data();
    void failedLookupShowsAndRetryRefills();
    void failureReachesOnlyTheFormThatAsked();

private:
    // Held by pointer so that cleanupTestCase() can destroy it at a chosen point, while m_root
    // still exists.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstLookupBanners::initTestCase()
{
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    // isVisible() is true only when every ancestor is shown, so the banner checks depend on the
    // root being shown here.
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstLookupBanners::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Carries out pending deleteLater() calls now, so widgets of one row do not linger into the
    // next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstLookupBanners::cleanupTestCase()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // The fake server lives in m_app, so it goes last, after the pages and controllers that were
    // opened against it.
    m_app.reset();
}

void TstLookupBanners::failedLookupShowsAndRetryRefills_data()
{
    // The route is also the row's name, so a failure says which form broke.
    QTest::addColumn<QString>("route");
    for (const QString &route :
         {TradingRoutes::buySell, TradingRoutes::cashBuySell, TradingRoutes::doubleBuySell,
          RemittancesRoutes::sendRemittance, RemittancesRoutes::receiveRemittance, RemittancesRoutes::sendRemittanceTt,
          BanksRoutes::bankPay, BanksRoutes::bankDeposit, BanksRoutes::bankInter, BanksRoutes::bankTransferRequest,
          OrdersRoutes::paymentOrder, OrdersRoutes::receiveOrder, TransfersRoutes::transferToAccount,
          TransfersRoutes::transferPayForUs, CustomersRoutes::partnerCommission, CashChequeRoutes::receiveCash,
          CashChequeRoutes::payCash, CashChequeRoutes::receiveCheque, CashChequeRoutes::payCheque,
          JournalRoutes::journalVoucher})
        QTest::newRow(qPrintable(route)) << route;
}

void TstLookupBanners::failedLookupShowsAndRetryRefills()
{
    QFETCH(QString, route);
    FakeServer &server = m_app->server;
    // All rows share one server, so each resets it and sets up its replies anew.
    server.reset();
    m_app->signIn();
    Utils::resetForTest();
    QVERIFY(server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES")));
    const QString currencies = api(QStringLiteral("/currencies"));
    // Set after the fixtures are loaded, so that a reply they hold for the same path does not
    // replace the failure.
    server.setRoute("GET", currencies, FakeReply::json(QJsonObject{{"message", kDown}}, 500));

    QVERIFY(Router::instance().offAllNamed(route, QVariantMap()));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    // Some forms build their body once their loads are done.
    OpsFormShell *shell = nullptr;
    // The assignment sits inside the macro on purpose: the search is repeated until it finds the
    // shell or the time runs out, and the lines below use the pointer it leaves.
    QTRY_VERIFY((shell = page->findChild<OpsFormShell *>()));
    SystemErrorBanner *banner = shell->errorBanner();
    QTRY_VERIFY(banner->isVisible());
    QCOMPARE(banner->message(), kDown);
    // Without this check, the currency found after Retry would not prove that Retry brought it.
    QVERIFY(!listsCurrency(page));

    // The server answers again: Retry asks once more, the banner goes and
    // the currency selects fill.
    server.setRoute("GET", currencies,
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", kCurrency}, {"roundTo", 2}},
                                               QJsonObject{{"id", 2}, {"symbol", "EUR"}}}));
    // A form may ask for the currencies more than once as it opens.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // Read only once nothing is in flight, or a late opening request would be counted as Retry's.
    // If opening asked twice, asked is 2 and the check below expects exactly 3.
    const int asked = server.count("GET", currencies);
    QTest::mouseClick(banner->retryButton(), Qt::LeftButton);
    // Waits for the filled select and not for the request, because filling comes after the reply.
    QTRY_VERIFY(listsCurrency(page));
    QCOMPARE(server.count("GET", currencies), asked + 1);
    QVERIFY(!banner->isVisible());
}

// Works on LookupFailureWatch directly, without opening a page, so the overlap of two loads is
// under the test's control.
void TstLookupBanners::failureReachesOnlyTheFormThatAsked()
{
    FakeServer &server = m_app->server;
    server.reset();
    m_app->signIn();
    server.setRoute("GET", api(QStringLiteral("/currencies")), FakeReply::json(QJsonObject{{"message", kDown}}, 500));
    // This lookup succeeds, so a message in the second watch could only have leaked from the
    // first.
    server.setRoute("GET", api(QStringLiteral("/cashes")), FakeReply::json(QJsonArray{QJsonObject{{"id", 1}}}));
    // Two forms load at once; the first one's lookup fails while both wait.
    const LookupFailureWatch failing;
    const LookupFailureWatch other;
    QCoro::Task<void> first = failing.starting([] { return loadLookup(QStringLiteral("/currencies")); });
    // Started before the first task is run to its end, so both loads are under way when the
    // failure arrives. A failure reported to whichever watch started last would land in this one.
    QCoro::Task<void> second = other.starting([] { return loadLookup(QStringLiteral("/cashes")); });
    TestApp::run(std::move(first));
    TestApp::run(std::move(second));
    QCOMPARE(failing.message(), kDown);
    // An empty message means that the watch was told of no failure.
    QCOMPARE(other.message(), QString());

    // A lookup started outside any form's load (a balance, a picker) tells no form.
    QCoro::Task<void> loose = loadLookup(QStringLiteral("/currencies"));
    TestApp::run(std::move(loose));
    // Only this watch can show a leak: failing already holds the same text, so a second report to
    // it would go unnoticed.
    QCOMPARE(other.message(), QString());
}

QTEST_MAIN(TstLookupBanners)
#include "tst_lookup_banners.moc"
