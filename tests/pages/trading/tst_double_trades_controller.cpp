// The double-trades register's controller over the real HTTP stack and the
// fake server, with a fixed today: start-up, presets, search body, selection,
// flags, profit per currency, opening and exports.

#include "core/calendar/calendar_prefs.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_controller.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
const QString kDual = QStringLiteral("/sale-buys/search/dual-transactions");

using Controller = ListOfDoubleTradesController;
} // namespace

// One TestApp with its fake server serves the whole run; init() puts default routes back before
// each test. A test replaces the routes it needs first and then calls start(), because the
// controller fetches its lookups and runs its first search during onInit(). After that it drives
// the controller directly and checks what the server recorded, where the router stands or which
// snack bars were shown.
class TstDoubleTradesController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        // A layout built with a parent widget installs itself there and is owned by it, so nothing
        // here has to delete it.
        new QVBoxLayout(&m_root);
        m_root.resize(600, 400);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        // The target route opens a bare widget, so openTrade() can check the route name and
        // arguments without building the real page.
        Router::instance().setRoutes({RouteEntry{TradingRoutes::doubleBuySell,
                                                 []() -> QWidget * { return new QWidget; }}});
        Router::instance().attach(&m_root);
    }
    void init()
    {
        // Put back for each test, since presetsSetDatesWithoutSearch() moves it.
        m_today = QDate(2024, 5, 15);
        // The lambda reads m_today on each call, so a test can change today after the controller
        // has started.
        RegisterController::setClock([this] { return m_today; });
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        // Drops the lookup installed by openTrade(), which holds a reference to a list local to
        // that test.
        PermissionGate::setLevelLookup({});
        FakeServer &s = m_app->server;
        s.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{QJsonObject{{"id", 31}, {"name", "Karim"}}}));
        s.setRoute("GET", api("/branches/users"), FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"fullName", "Sara"}}}));
        s.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
        serveRows(QJsonArray{});
        // A new spy for each test, so snacks() holds no messages from an earlier one.
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    void cleanup()
    {
        m_controller.reset();
        Router::instance().clear();
    }
    void cleanupTestCase()
    {
        // The clock captured this fixture, so it is taken out before the fixture goes away.
        RegisterController::setClock({});
        m_app.reset();
    }

    void startLoadsLookupsTogetherThenSearches();
    void presetsSetDatesWithoutSearch_data();
    void presetsSetDatesWithoutSearch();
    void bodyCarriesOnlyChosenFilters();
    void selectionFollowsTheAnswers();
    void staleAnswerLeavesTheSelection();
    void failedSearchEmptiesRowsAndSelection();
    void flagIdsByLabel();
    void profitByCurrencyKeepsFirstOrder();
    void openTrade_data();
    void openTrade();
    void exportPostsTheFilter();

private:
    // Replaces the search route as a whole. Call it before start() to shape the first answer, or
    // later to shape the next search.
    void serveRows(const QJsonArray &rows) { m_app->server.setRoute("POST", api(kDual), FakeReply::json(rows)); }
    // Returns null when loading does not end within qWaitFor's default time. QVERIFY cannot be
    // used here, as it returns without a value, so callers check the pointer themselves. By the
    // time it returns, the start-up search has been sent, so the count of search requests starts
    // at 1.
    Controller *start()
    {
        m_controller = std::make_unique<Controller>();
        m_controller->onInit();
        if (!QTest::qWaitFor([this] { return !m_controller->loading(); }))
            return nullptr;
        return m_controller.get();
    }
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }

    std::unique_ptr<TestApp> m_app;
    // May be a plain member because QTEST_MAIN creates the application object before it constructs
    // the fixture.
    QWidget m_root;
    QDate m_today;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<QSignalSpy> m_snacks;
};

// Holds back the accounts answer to tell parallel loading from chained loading: if the lookups
// went out one after another, the users and currencies requests would not arrive and the waits
// below would time out.
void TstDoubleTradesController::startLoadsLookupsTogetherThenSearches()
{
    FakeHold accounts = m_app->server.hold("GET", api("/ac-tables"));
    m_controller = std::make_unique<Controller>();
    m_controller->onInit();
    // With today at 15 May 2024 the starting range runs from 15 April, the same range the last30
    // preset gives.
    QCOMPARE(m_controller->fromDate(), QString("2024-04-15"));
    QCOMPARE(m_controller->toDate(), QString("2024-05-15"));
    QVERIFY(m_controller->loading());
    // The others are asked while the accounts are still on their way.
    QTRY_COMPARE(m_app->server.count("GET", api("/branches/users")), 1);
    QTRY_COMPARE(m_app->server.count("GET", api("/currencies")), 1);
    // The accounts request has arrived but has no answer yet, and the search has to wait for it.
    QCOMPARE(accounts.caught(), 1);
    QCOMPARE(m_app->server.count("POST", api(kDual)), 0);
    accounts.release();
    QTRY_VERIFY(!m_controller->loading());
    // No retry is needed: loading ends only after the first search has gone out.
    QCOMPARE(m_app->server.count("POST", api(kDual)), 1);
    QCOMPARE(m_controller->accounts().size(), 1);
    QCOMPARE(m_controller->users().size(), 1);
    const QJsonObject body = m_app->server.requests("POST", api(kDual)).first().json().toObject();
    QCOMPARE(body.value("fromDate").toString(), QString("2024-04-15"));
}

// Each row gives today, the preset's name and the range expected from them.
void TstDoubleTradesController::presetsSetDatesWithoutSearch_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Weeks start on Saturday. Saturday 18 May gives a range of one day, Friday 17 May goes back
    // six days to the 11th, and Sunday 19 May goes back one day.
    QTest::newRow("week on a Saturday") << QDate(2024, 5, 18) << "week" << "2024-05-18" << "2024-05-18";
    QTest::newRow("week on a Friday") << QDate(2024, 5, 17) << "week" << "2024-05-11" << "2024-05-17";
    QTest::newRow("week on a Sunday") << QDate(2024, 5, 19) << "week" << "2024-05-18" << "2024-05-19";
    // 2024 is a leap year, so the day before 1 March is 29 February.
    QTest::newRow("yesterday") << QDate(2024, 3, 1) << "yesterday" << "2024-02-29" << "2024-02-29";
    QTest::newRow("last30") << QDate(2024, 5, 15) << "last30" << "2024-04-15" << "2024-05-15";
    // The month runs from its first day up to today, not to the month's last day.
    QTest::newRow("month") << QDate(2024, 5, 15) << "month" << "2024-05-01" << "2024-05-15";
    QTest::newRow("today") << QDate(2024, 5, 15) << "today" << "2024-05-15" << "2024-05-15";
    // A name that is no preset ends with the range set at start-up.
    QTest::newRow("unknown") << QDate(2024, 5, 15) << "year" << "2024-04-15" << "2024-05-15";
}

void TstDoubleTradesController::presetsSetDatesWithoutSearch()
{
    QFETCH(QDate, today);
    QFETCH(QString, preset);
    QFETCH(QString, from);
    QFETCH(QString, to);
    Controller *c = start();
    QVERIFY(c);
    // Changed only after start(), so the start-up range still comes from 15 May while the preset
    // has to read the clock again.
    m_today = today;
    c->applyPreset(preset);
    QCOMPARE(c->fromDate(), from);
    QCOMPARE(c->toDate(), to);
    // Still just the start-up search: a preset fills in the dates and leaves searching to the
    // caller.
    QCOMPARE(m_app->server.count("POST", api(kDual)), 1);
}

void TstDoubleTradesController::bodyCarriesOnlyChosenFilters()
{
    Controller *c = start();
    QVERIFY(c);
    QJsonObject body = m_app->server.requests("POST", api(kDual)).last().json().toObject();
    // QJsonObject returns its keys sorted, so the list can be compared directly. Filters not
    // chosen are absent, not sent as null.
    QCOMPARE(body.keys(), (QStringList{"fromDate", "toDate"}));
    c->setAid(31);
    c->setUserId(5);
    TestApp::run(c->search());
    body = m_app->server.requests("POST", api(kDual)).last().json().toObject();
    QCOMPARE(body.size(), 4);
    // Compared as JSON values, so an id sent as the string "31" would fail.
    QCOMPARE(body.value("aid"), QJsonValue(31));
    QCOMPARE(body.value("userId"), QJsonValue(5));
    // The summary shows names, not ids: 31 and 5 are resolved through the accounts and users
    // loaded at start-up.
    QCOMPARE(c->filterSummary(), CalendarPrefs::displayApiDate("2024-04-15") + " \u2192 "
                                     + CalendarPrefs::displayApiDate("2024-05-15") + " \u00B7 Karim \u00B7 Sara");
}

// A selection lasts as long as its row is in the newest answer. The second row's id comes as the
// string "2" and still has to match the selected number 2.
void TstDoubleTradesController::selectionFollowsTheAnswers()
{
    serveRows(QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", "2"}}});
    Controller *c = start();
    QVERIFY(c);
    c->setSelectedId(2);
    TestApp::run(c->search());
    QCOMPARE(c->selectedId(), std::optional<qint64>(2));
    serveRows(QJsonArray{QJsonObject{{"id", 1}}});
    TestApp::run(c->search());
    QCOMPARE(c->selectedId(), std::nullopt);
    // With nothing selected, opening only asks for a selection and does not navigate.
    c->openSelected();
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().ldbPleaseSelect()));
    QCOMPARE(Router::instance().currentRoute(), QString());
}

// Two searches overlap: the older is held at the server while the newer finishes with rows 2 and
// 3, then the older is let go. Its single row 9 must change neither the rows nor the selection.
void TstDoubleTradesController::staleAnswerLeavesTheSelection()
{
    serveRows(QJsonArray{QJsonObject{{"id", 2}}});
    Controller *c = start();
    QVERIFY(c);
    c->setSelectedId(2);
    // The older search answers without the row, after the newer one kept it.
    serveRows(QJsonArray{QJsonObject{{"id", 9}}});
    FakeHold hold = m_app->server.hold("POST", api(kDual));
    // Kept unfinished, so that it can be run to its end once its answer is released.
    auto older = c->search();
    QTRY_COMPARE(hold.caught(), 1);
    serveRows(QJsonArray{QJsonObject{{"id", 2}}, QJsonObject{{"id", 3}}});
    TestApp::run(c->search());
    QCOMPARE(c->rows().size(), 2);
    // Set up before the release so that the late answer cannot slip past it. Without this wait the
    // checks below could pass before the old answer had reached the client.
    ClientReplyWatch watch(TestApp::network());
    hold.release();
    QVERIFY(watch.waitFor(api(kDual)));
    TestApp::run(std::move(older));
    QCOMPARE(c->rows().size(), 2);
    QCOMPARE(c->selectedId(), std::optional<qint64>(2));
    // The overtaken search must not leave the busy flag on either.
    QVERIFY(!c->searching());
}

void TstDoubleTradesController::failedSearchEmptiesRowsAndSelection()
{
    serveRows(QJsonArray{QJsonObject{{"id", 2}}});
    Controller *c = start();
    QVERIFY(c);
    c->setSelectedId(2);
    m_app->server.setRoute("POST", api(kDual), FakeReply::json(QJsonObject{}, 500));
    TestApp::run(c->search());
    QVERIFY(c->rows().isEmpty());
    QCOMPARE(c->selectedId(), std::nullopt);
    QVERIFY(!c->error().isEmpty());
}

// The label is the symbol, or the name when there is no symbol. EUR has no flagId and id 3 has
// only blanks for a label, so both are left out; USD comes twice and the later flag, 9, wins.
void TstDoubleTradesController::flagIdsByLabel()
{
    m_app->server.setRoute("GET", api("/currencies"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}, {"flagId", 4}},
                                                      QJsonObject{{"id", 2}, {"symbol", "EUR"}},
                                                      QJsonObject{{"id", 3}, {"symbol", " "}, {"name", " "}, {"flagId", 6}},
                                                      QJsonObject{{"id", 5}, {"name", "Lira"}, {"flagId", 8}},
                                                      QJsonObject{{"id", 7}, {"symbol", "USD"}, {"flagId", 9}}}));
    Controller *c = start();
    QVERIFY(c);
    QHash<QString, qint64> expected{{"USD", 9}, {"Lira", 8}};
    QCOMPARE(c->flagIds(), expected);
}

// Codes are trimmed, so " USD " joins "USD": 10 + 1000.5 = 1010.5, with the 1e308 row counted as
// left out. An empty code is gathered under a dash, and "x" adds 0 without being counted. The
// order is that of first appearance.
void TstDoubleTradesController::profitByCurrencyKeepsFirstOrder()
{
    serveRows(QJsonArray{QJsonObject{{"id", 1}, {"profitCry", "USD"}, {"ttNetProfit", 10}},
                         QJsonObject{{"id", 2}, {"profitCry", ""}, {"ttNetProfit", 5}},
                         QJsonObject{{"id", 3}, {"profitCry", " USD "}, {"ttNetProfit", "1,000.5"}},
                         QJsonObject{{"id", 4}, {"profitCry", "EUR"}, {"ttNetProfit", "x"}},
                         // Beyond what a double holds whole: left out, counted.
                         QJsonObject{{"id", 5}, {"profitCry", "USD"}, {"ttNetProfit", 1e308}}});
    Controller *c = start();
    QVERIFY(c);
    QList<std::tuple<QString, double, int>> sums;
    for (const auto &[code, sum] : c->profitByCurrency())
        sums.append({code, sum.value(), sum.leftOut()});
    const QList<std::tuple<QString, double, int>> expected{{"USD", 1010.5, 1}, {"\u2014", 5.0, 0}, {"EUR", 0.0, 0}};
    QCOMPARE(sums, expected);
}

// Level 0 lets the trade open. Levels 1 and 2 differ in how a button looks, but here both end in
// the same refusal; an empty route means no navigation.
void TstDoubleTradesController::openTrade_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("route");
    QTest::newRow("allowed") << 0 << TradingRoutes::doubleBuySell;
    QTest::newRow("dimmed") << 1 << "";
    QTest::newRow("hidden") << 2 << "";
}

void TstDoubleTradesController::openTrade()
{
    QFETCH(int, level);
    QFETCH(QString, route);
    QStringList asked;
    PermissionGate::setLevelLookup([&asked, level](const QString &resource, const QString &action) {
        asked << resource + "/" + action;
        return level;
    });
    serveRows(QJsonArray{QJsonObject{{"id", 44}}});
    Controller *c = start();
    QVERIFY(c);
    c->setSelectedId(44);
    c->openSelected();
    // The action is matched by its exact text, so this spelling has to stay the same as the one
    // the controller asks for.
    QVERIFY(asked.contains("listOfDoubleTrades/veiwTransactions"));
    QCOMPARE(Router::instance().currentRoute(), route);
    if (route.isEmpty())
        QTRY_VERIFY(snacks().contains(AppLocalizations::of().ldbNoViewPermission()));
    else
        QCOMPARE(Router::instance().arguments(), (QVariantMap{{"number", qint64(44)}}));
}

void TstDoubleTradesController::exportPostsTheFilter()
{
    m_app->server.setRoute("POST", api("/exports/dual-trades"), FakeReply::raw("%PDF", 200, "application/pdf"));
    Controller *c = start();
    QVERIFY(c);
    // No search follows, so the export has to take the filter as it stands now, not as last
    // searched.
    c->setAid(31);
    TestApp::run(c->exportList(1));
    const QList<RecordedRequest> sent = m_app->server.requests("POST", api("/exports/dual-trades"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue("format"), QString("1"));
    QCOMPARE(sent.first().json().toObject().value("aid"), QJsonValue(31));
    QCOMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    // value(0) gives an empty string when no path was shared, so the pattern check fails instead
    // of an index going out of range.
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    QVERIFY2(QRegularExpression("^dual_trades_\\d{13}\\.pdf$").match(file).hasMatch(), qPrintable(file));
}

QTEST_MAIN(TstDoubleTradesController)
#include "tst_double_trades_controller.moc"
