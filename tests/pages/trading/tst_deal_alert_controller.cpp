/*
 * Drives the deal alert controller without its page, against a fake server, and checks paging, the
 * profit worked out from default rates, and how late or failed replies are treated. Before each
 * test a new app is signed in and given a base currency, a currency list, one dollar rate and an
 * empty feed. A test replaces the routes it cares about and then calls start(), which waits for
 * the first load, so routes meant for that load must be set earlier. After that it calls the
 * controller directly and reads its deals, flags and the number of requests sent.
 */
#include "core/error_hooks.h"
#include "core/permissions/permission_service.h"
#include "domain/usecase/deals/deals_usecases.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString kDaily = u"/api/v1/sale-buys/search/daily-transactions"_s;

// Ids run from first to first + count - 1, so dealRows(101, 2) gives 101 and 102 and a test can
// tell by id which reply a deal came from.
QJsonArray dealRows(int first, int count)
{
    QJsonArray rows;
    for (int i = first; i < first + count; ++i)
        rows.append(QJsonObject{{"id", i}, {"tradeType", 1}, {"amount", 10}, {"rate", 100}});
    return rows;
}

QJsonObject rateRow(int cry, int aid, int sign, double buy, double mid, double sell, const QString &name = {})
{
    return QJsonObject{{"cry", cry},       {"aid", aid},       {"sign", sign},       {"buyRate", buy},
                       {"midRate", mid},   {"sellRate", sell}, {"cryName", name}};
}

// 100 dollars at 60000 make 6000000 in the other currency. The expected boards and profits below
// are worked out from these numbers, so a change here changes them too.
DealsData usdDeal(bool isBuy, const QString &against = u"IRR"_s)
{
    DealsData deal;
    deal.isBuy = isBuy;
    deal.currencySymbol = u"USD"_s;
    deal.againstCurrencySymbol = against;
    deal.currencyAmount = u"100"_s;
    deal.rate = u"60000"_s;
    deal.againstCurrencyAmount = u"6000000"_s;
    return deal;
}

// A deal without an id becomes -1 and isn't skipped, so a comparison still sees it.
QList<qint64> idsOf(const QList<DealsData> &deals)
{
    QList<qint64> ids;
    for (const DealsData &deal : deals)
        ids << deal.id.value_or(-1);
    return ids;
}
} // namespace

class TestDealAlertController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
    std::unique_ptr<DealAlertPageController> m_controller;

    // Replaces the dollar rate set in init(); call it before start(), which loads the rates.
    void serveRates(const QJsonArray &rates)
    {
        m_app->server.setRoute("GET", u"/api/v1/default-rates"_s, FakeReply::json(rates));
    }

    // A controller started as its page starts it, once its first page is in.
    DealAlertPageController *start()
    {
        m_controller = std::make_unique<DealAlertPageController>(getIt.get<FetchDealsUseCase>(),
                                                                 getIt.get<FetchDealByIdUseCase>());
        m_controller->onInit();
        if (!QTest::qWaitFor([this] { return !m_controller->isLoading(); }))
            return nullptr;
        // The fixture keeps ownership: the pointer is good until cleanup() or another start().
        return m_controller.get();
    }

    // Counts the feed requests that reached the server, which shows whether a call to
    // controllerListener() sent one.
    int pageRequests() const { return m_app->server.count("POST", kDaily); }

private slots:
    void initTestCase()
    {
        m_root.resize(800, 600);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
    }

    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_app->signIn();
        Utils::resetForTest();
        UserProfileDto profile;
        // The base currency is what the "against base" cases trade against; its id and symbol
        // match the first entry of the currency list below.
        profile.baseCurrency = QVariantMap{{"id", 1}, {"symbol", "IRR"}};
        getIt.get<PermissionService>()->profile = profile;
        m_app->server.setRoute("GET", u"/api/v1/currencies"_s,
                               FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "IRR"}},
                                                          QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                                          QJsonObject{{"id", 3}, {"symbol", "EUR"}}}));
        // Currency 2 is the dollar in the list above. Buy, middle and sell differ, so a result
        // tells which of them was used.
        serveRates(QJsonArray{rateRow(2, 0, 0, 58000, 58500, 59000, u"USD"_s)});
        m_app->server.setRoute("POST", kDaily, FakeReply::json(QJsonArray{}));
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    void cleanup()
    {
        // The controller goes first, as it works with use cases taken from the app that is
        // destroyed next.
        m_controller.reset();
        m_app.reset();
    }

    void shortFirstPageEndsTheFeed()
    {
        // Three rows are fewer than a page, which holds five in these tests, so the feed ends at
        // once and the listener call below must leave the count at one request.
        m_app->server.setRoute("POST", kDaily, FakeReply::json(dealRows(1, 3)));
        DealAlertPageController *c = start();
        QVERIFY(c);
        QCOMPARE(c->deals().size(), 3);
        QVERIFY(c->hasReachedEnd());
        QVERIFY(c->searchReady());
        QCOMPARE(c->dealsModel()->rowCount(), 3);
        c->controllerListener();
        QCOMPARE(pageRequests(), 1);
        QVERIFY(!c->isFetching());
    }

    void nextPageOnlyWhenAskedAndThenEnd()
    {
        // A full page of five leaves the end open. The server gives the same five rows again for
        // the second request, so nothing new is added: the list stays at five, the end is reached,
        // and a third call sends nothing.
        m_app->server.setRoute("POST", kDaily, FakeReply::json(dealRows(1, 5)));
        DealAlertPageController *c = start();
        QVERIFY(c);
        QVERIFY(!c->hasReachedEnd());
        QCOMPARE(pageRequests(), 1);
        c->controllerListener();
        QTRY_VERIFY(c->hasReachedEnd());
        QCOMPARE(pageRequests(), 2);
        QCOMPARE(c->page(), 2);
        QCOMPARE(c->deals().size(), 5);
        c->controllerListener();
        QCOMPARE(pageRequests(), 2);
    }

    void zeroAmountIsLeftAsFed()
    {
        // With an amount of 0 the base rate stays the 58000 that was sent, and the profit is
        // commission less charge: 12 - 2 = 10.
        m_app->server.setRoute("POST", kDaily,
                               FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"crySymbol", "USD"}, {"amount", 0},
                                                                      {"rate", 60000}, {"commission", 12},
                                                                      {"charge", 2}, {"baseRate", 58000}}}));
        DealAlertPageController *c = start();
        QVERIFY(c);
        const DealsData &deal = c->deals().first();
        QCOMPARE(deal.baseRate, std::optional<QString>(u"58000"_s));
        QCOMPARE(deal.dravProfit, std::optional<double>(10.0));
    }

    void boardFromDefaultRates_data()
    {
        QTest::addColumn<bool>("isBuy");
        QTest::addColumn<QString>("against");
        QTest::addColumn<std::optional<double>>("board");
        QTest::addColumn<std::optional<double>>("profit");
        // A buy is measured against the sell rate: (59000 - 60000) * 100 = -100000.
        QTest::newRow("buy against base") << true << u"IRR"_s << std::optional<double>(59000)
                                          << std::optional<double>(-100000);
        // A sale is measured against the buy rate, with the difference turned round: (60000 -
        // 58000) * 100 = 200000.
        QTest::newRow("sell against base") << false << u"IRR"_s << std::optional<double>(58000)
                                           << std::optional<double>(200000);
        // A dollar deal against dollars has no board, so rates and profit all stay unset.
        QTest::newRow("same currency both sides") << true << u"USD"_s << std::optional<double>()
                                                  << std::optional<double>();
    }
    void boardFromDefaultRates()
    {
        QFETCH(bool, isBuy);
        QFETCH(QString, against);
        QFETCH(std::optional<double>, board);
        QFETCH(std::optional<double>, profit);
        DealAlertPageController *c = start();
        QVERIFY(c);
        QVERIFY(c->rateRefsReady());
        DealsData deal = usdDeal(isBuy, against);
        // Works on the deal in place, so the results are read from the same object.
        c->_applyDefaultRateProfit(deal);
        QCOMPARE(deal.dravRate1, board);
        QCOMPARE(deal.dravProfit, profit);
        if (board) {
            QCOMPARE(*deal.dravRate2, 1.0 / *board);
            QVERIFY(deal.baseRate.has_value());
        } else {
            QVERIFY(!deal.dravRate2 && !deal.baseRate);
        }
    }

    void dividingRowGivesItsInverse()
    {
        // With sign 1 the rate is turned over: 1 / 0.00002 = 50000. Only the sell rate is filled,
        // as that is the one a buy uses.
        serveRates(QJsonArray{rateRow(2, 0, 1, 0, 0, 0.00002)});
        DealAlertPageController *c = start();
        QVERIFY(c);
        DealsData deal = usdDeal(true);
        deal.rate = u"50000"_s;
        // The board must come out even when the deal has no counter amount.
        deal.againstCurrencyAmount.reset();
        c->_applyDefaultRateProfit(deal);
        QVERIFY(deal.dravRate1);
        QCOMPARE(*deal.dravRate1, 50000.0);
    }

    void boardIsAlignedByDecade_data()
    {
        QTest::addColumn<double>("rowRate");
        QTest::addColumn<std::optional<double>>("board");
        // The deal's rate is 60000, so a row of 5900 is taken as ten times too small and becomes
        // 59000.
        QTest::newRow("times 10") << 5900.0 << std::optional<double>(59000);
        QTest::newRow("times 0.1") << 600000.0 << std::optional<double>(60000);
        // 30000 is half the deal's rate, and neither 300000 nor 3000 comes near it, so no board is
        // given.
        QTest::newRow("half away") << 30000.0 << std::optional<double>();
    }
    void boardIsAlignedByDecade()
    {
        QFETCH(double, rowRate);
        QFETCH(std::optional<double>, board);
        // All three rates are equal, so the result depends on the scaling alone and not on the
        // side of the deal.
        serveRates(QJsonArray{rateRow(2, 0, 0, rowRate, rowRate, rowRate)});
        DealAlertPageController *c = start();
        QVERIFY(c);
        DealsData deal = usdDeal(false);
        c->_applyDefaultRateProfit(deal);
        if (board) {
            QVERIFY(deal.dravRate1);
            QCOMPARE(*deal.dravRate1, *board);
        } else {
            QVERIFY(!deal.dravRate1);
        }
    }

    void symbolsMatch_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("match");
        QTest::newRow("case and blank") << u" USD"_s << u"usd"_s << true;
        // Without its sign "US$" is "US", which is part of "USD", and that is enough for a match.
        QTest::newRow("cleaned contains") << u"US$"_s << u"USD"_s << true;
        // Cleaning leaves no letters here. This must count as no match, since an empty text is
        // contained in every other.
        QTest::newRow("nothing left") << u"$"_s << u"USD"_s << false;
        QTest::newRow("empty") << u""_s << u"USD"_s << false;
        QTest::newRow("other") << u"EUR"_s << u"USD"_s << false;
    }
    void symbolsMatch()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, match);
        QCOMPARE(DealAlertPageController::_symMatch(a, b), match);
    }

    void branchWideRateRowWins()
    {
        // The row with aid 15 comes first and the one with aid 0 last, with another currency
        // between them, so taking the first row for currency 2 would give a buy rate of 1 and not
        // 3.
        serveRates(QJsonArray{rateRow(2, 15, 0, 1, 1, 1), rateRow(3, 0, 0, 2, 2, 2), rateRow(2, 0, 0, 3, 3, 3)});
        DealAlertPageController *c = start();
        QVERIFY(c);
        const std::optional<RemittDefaultRate> row = c->_rateRowFor(2);
        QVERIFY(row);
        QCOMPARE(row->aid, 0);
        QCOMPARE(row->buyRate, 3.0);
        QVERIFY(!c->_rateRowFor(9));
    }

    void failedPageIsAskedForAgain()
    {
        FakeServer &s = m_app->server;
        // The queued replies are a good page, a failure and a good page again, so the second
        // request is the one that fails.
        s.enqueue("POST", kDaily, FakeReply::json(dealRows(1, 15)));
        s.enqueue("POST", kDaily, FakeReply::json(QJsonObject{{"message", "Timeout upstream"}}, 500));
        s.enqueue("POST", kDaily, FakeReply::json(dealRows(1, 15)));
        m_app->server.setRoute("POST", kDaily, FakeReply::json(dealRows(1, 15)));
        DealAlertPageController *c = start();
        QVERIFY(c);
        c->controllerListener();
        QTRY_VERIFY(!c->isFetching());
        QCOMPARE(pageRequests(), 2);
        QTRY_VERIFY(!m_snacks->isEmpty());
        QCOMPARE(m_snacks->last().first().toString(), u"Timeout upstream"_s);
        // The failure leaves the five deals already loaded in place.
        QCOMPARE(c->deals().size(), 5);
        c->controllerListener();
        QTRY_COMPARE(c->deals().size(), 10);
        // Ids 6 to 10 show that the failed page was asked for again; had the page number moved on,
        // 11 to 15 would be here.
        QCOMPARE(idsOf(c->deals().mid(5)), (QList<qint64>{6, 7, 8, 9, 10}));
    }

    void pageOvertakenBySearchIsDropped()
    {
        FakeServer &s = m_app->server;
        s.setRoute("POST", kDaily, FakeReply::json(dealRows(1, 15)));
        DealAlertPageController *c = start();
        QVERIFY(c);
        // Created before the held request goes out, so that both replies, the page's and the
        // search's, are counted.
        ClientReplyWatch watch(TestApp::network());
        FakeHold held = s.hold("POST", kDaily);
        c->controllerListener();
        // The page request has to be on its way before the search starts, or there would be
        // nothing to overtake.
        QTRY_COMPARE(held.caught(), 1);
        s.setRoute("POST", kDaily, FakeReply::json(dealRows(101, 2)));
        c->searchController()->setText(u"ali"_s);
        fireAndForget(c->fetchDeals(true));
        QTRY_VERIFY(!c->isLoading());
        QCOMPARE(idsOf(c->deals()), (QList<qint64>{101, 102}));
        held.release();
        // Waits until the late reply has come in; without this the next comparison could pass
        // simply because the old page hadn't arrived.
        QVERIFY(watch.waitFor(kDaily, 2));
        QCOMPARE(idsOf(c->deals()), (QList<qint64>{101, 102}));
        QVERIFY(c->hasReachedEnd());
        // The dropped page mustn't leave the fetching flag set.
        QVERIFY(!c->isFetching());
    }

    void singleDealIsReplacedInPlace()
    {
        m_app->server.setRoute("POST", kDaily, FakeReply::json(QJsonArray{
            QJsonObject{{"id", 4}, {"regType", 2}, {"amount", 10}, {"rate", 100}},
            QJsonObject{{"id", 5}, {"amount", 10}, {"rate", 100}}}));
        m_app->server.setRoute("GET", u"/api/v1/sale-buys/4"_s,
                               FakeReply::json(QJsonObject{{"id", 4}, {"amount", 20}, {"rate", 100}}));
        DealAlertPageController *c = start();
        QVERIFY(c);
        TestApp::run(c->fetchDealById(4));
        QCOMPARE(c->deals().first().currencyAmount, std::optional<QString>(u"20"_s));
        // The single reply has no regType, so the 2 from the feed is kept while the amount changes
        // from 10 to 20.
        QCOMPARE(c->deals().first().regType, std::optional<qint64>(2));
        QCOMPARE(c->deals().size(), 2);
        m_app->server.setRoute("GET", u"/api/v1/sale-buys/9"_s, FakeReply::json(QJsonObject{{"id", 9}}));
        TestApp::run(c->fetchDealById(9));
        // Deal 9 isn't in the list, and fetching it neither adds it nor disturbs the order.
        QCOMPARE(idsOf(c->deals()), (QList<qint64>{4, 5}));
    }
};

QTEST_MAIN(TestDealAlertController)
#include "tst_deal_alert_controller.moc"
