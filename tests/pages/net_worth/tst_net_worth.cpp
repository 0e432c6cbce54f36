// The net worth page opened through its route against the fake server:
// what it asks for, how it reads and totals the answers, its tabs, dates,
// errors, share, exports and jumps, driven through its widgets.

#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_controller.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_page.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_footer_total.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_mini_stat.h"
#include "presentation/route_names/net_worth_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"
#include "utils/current_period_cache.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <QScopeGuard>

#include <ctime>
#include <memory>

namespace {
// One path serves two reports: ledger 32 for the customers, ledger 21 for the banks and cash
// boxes. Requests to it have to be told apart by their ledgerId, not by path or order.
const QString kDetail = api(QStringLiteral("/reports/ledgers/subsidiaries/detail"));
const QString kPerformance = api(QStringLiteral("/dashboard/dashboard/performance"));
const QString kPerfExport = api(QStringLiteral("/exports/currencies-balance"));

// Builds one account row. The balances are JSON values and not numbers so that a test can send
// text such as "1,250.5" or "x". With an empty name the detailName key is left out, and the page
// is expected to show "#" and the number instead.
QJsonObject account(const QJsonValue &aid, const QString &name, const QList<QPair<int, QJsonValue>> &balances,
                    double base = 0)
{
    QJsonArray currencies;
    for (const auto &[currency, balance] : balances)
        currencies.append(QJsonObject{{"currencyId", currency}, {"balance", balance}});
    QJsonObject row{{"aid", aid}, {"currencies", currencies}, {"baseCryBalance", base}};
    if (!name.isEmpty())
        row.insert("detailName", name);
    return row;
}

// Wraps account rows the way a report grouped by subsidiary does. A null subsidiary leaves the key
// out altogether, which the page has to read as subsidiary 0.
QJsonObject group(const QJsonValue &subsidiary, const QString &name, const QJsonArray &details)
{
    QJsonObject out{{"subsidiaryName", name}, {"details", details}};
    if (!subsidiary.isNull())
        out.insert("subsidiaryId", subsidiary);
    return out;
}

QJsonObject perfRow(const QString &symbol, double pnl, double base)
{
    return QJsonObject{{"currencySymbol", symbol}, {"realizedPnL", pnl}, {"currentTotalBase", base}};
}
} // namespace

// The server's handler answers from the members below at the moment a request arrives, so a test
// shapes an answer by changing them before open() or before the action that reloads. init() puts
// the defaults back ahead of each test and data row. The tests then click, press keys or call the
// controller, wait until loading() is false, and compare the page, the controller and the recorded
// requests.
class TstNetWorth : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void loadAsksForThePeriodThenTheThreeReports();
    void dashboardLevelDecidesTheFifthTab_data();
    void dashboardLevelDecidesTheFifthTab();
    void readsTheAnswers();
    void customersAnsweredAsGroupsTakeTheFirstGroup();
    void hideZeroAndTheSearch_data();
    void hideZeroAndTheSearch();
    void totalsCountEveryRow();
    void cardsMarkWhatTheyLeftOut();
    void failures_data();
    void failures();
    void reloadAfterFailedPerformanceShowsNoError_data();
    void reloadAfterFailedPerformanceShowsNoError();
    void performanceFailedDuringTheFullLoadGoesWithItsAnswer_data();
    void performanceFailedDuringTheFullLoadGoesWithItsAnswer();
    void shiftingTheDate_data();
    void shiftingTheDate();
    void pickedDateReloadsEverything();
    void olderPerformanceAnswerNeverWins();
    void pickedDateDuringPerformanceReloadStartsTheFullLoad();
    void shareText();
    void shareWithNothingLoadedWarns();
    void cardOpensItsStatement_data();
    void cardOpensItsStatement();
    void exportPerformanceAsPdf_data();
    void exportPerformanceAsPdf();
    void performanceCardShowsEachFigure();
    void exportBalances_data();
    void exportBalances();
    void dailyTrades_data();
    void dailyTrades();
    void everyChipAndKey_data();
    void everyChipAndKey();

private:
    NetWorthPage *open();
    NetWorthPage *page() const;
    // Looked up anew at each call, and null while another page is current. Tests that wait across
    // several loads keep it in a QPointer instead.
    NetWorthController *controller() const { return page() ? page()->controller() : nullptr; }
    void setDashboardLevel(int level, int dailyTradesLevel = 0);
    void chooseTab(int id);
    QStringList names(const QList<NetWorthAccountRow> &rows) const;
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QSignalSpy> m_snacks;
    QWidget m_root;
    // With m_banks, the body of the two account reports. Kept as a JSON value because the
    // customers may come as a flat list or as groups.
    QJsonValue m_customers;
    QJsonValue m_banks;
    int m_customersStatus = 200;
    int m_banksStatus = 200;
    int m_perfStatus = 200;
    // The performance rows served; empty: one named after the day asked for and one in EUR.
    QJsonArray m_perfRows;
    // The performance answered with no rows at all.
    bool m_perfNone = false;
};

void TstNetWorth::initTestCase()
{
    // The expected texts group thousands with a comma, as in "1,250", so the locale is fixed and
    // not taken from the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    // Cards, not the table: a tap is a click on the card.
    attachAppRoutes(m_root, QSize(880, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
    // The spy needs the host that the line above installs. It stays connected for the whole run,
    // and init() empties it between tests.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
}

void TstNetWorth::cleanupTestCase()
{
    // The router and the registry are singletons and outlive this object. They are emptied while
    // the application is still there, and the spy goes before it too.
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_snacks.reset();
    m_app.reset();
}

void TstNetWorth::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // The period is kept between loads. Without this reset a later test could find it cached, and
    // the first request would no longer be the one for the periods.
    CustomersScope::periodCache().resetForTest();
    m_snacks->clear();
    m_app->plugins.shareSheet->calls.clear();
    // With no permissions stored the performance tab is shown and loaded, which most tests here
    // need; setDashboardLevel() is for the others.
    getIt.get<PermissionService>()->clear();
    // Three customers for three cases: an ordinary one, one whose balance is zero, and one without
    // a name whose balance is text with a thousands separator and whose base balance is 0.
    m_customers = QJsonArray{account(1203, "Ali", {{1, 100}}, 100), account(1204, "Zero", {{1, 0}}),
                             account(1205, "", {{3, "1,250.5"}}, 0)};
    // Kabul Bank has an unreadable balance, and Main safe holds currency 9, which the currency
    // list lacks. Group 5 and the group without an id must both end up among the cash boxes.
    m_banks = QJsonArray{group(3, "Bank accounts", {account(54, "Kabul Bank", {{1, "x"}}, 0)}),
                         group(1, "Safes", {account(21, "Main safe", {{1, 40}, {9, 5}}, 40)}),
                         group(5, "Other", {account(22, "Odd box", {{1, 1}}, 1)}),
                         group(QJsonValue::Null, "", {account(23, "Loose box", {{1, 2}}, 2)})};
    m_customersStatus = m_banksStatus = m_perfStatus = 200;
    m_perfRows = {};
    m_perfNone = false;
    FakeServer &s = m_app->server;
    // Two periods with different statuses, the one wanted placed second: the requests are expected
    // to carry 9, so taking the first entry would fail.
    s.setRoute("GET", api(QStringLiteral("/periods")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"status", 1}}, QJsonObject{{"id", 9}, {"status", 0}}}));
    // AED is listed but no account holds it, so it appears among the currency totals only when
    // zeros are shown.
    s.setRoute("GET", api(QStringLiteral("/currencies")),
               FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"symbol", "USD"}},
                                          QJsonObject{{"id", 3}, {"symbol", "EUR"}},
                                          QJsonObject{{"id", 4}, {"symbol", "AED"}}}));
    s.setRoute("POST", kPerfExport, FakeReply::raw("%PDF-1.4", 200, "application/pdf"));
    // The lambda reads the members when a request comes in, not when it is installed. That lets a
    // test change a status or the rows between two loads without setting the handler again.
    s.setHandler([this](const RecordedRequest &request) -> std::optional<FakeReply> {
        if (request.path == kDetail) {
            const bool customers = request.query.queryItemValue(QStringLiteral("ledgerId")) == QLatin1String("32");
            const int status = customers ? m_customersStatus : m_banksStatus;
            if (status != 200)
                return FakeReply::json(QJsonObject{{"message", customers ? "customers down" : "banks down"}}, status);
            return FakeReply::json(customers ? m_customers : m_banks);
        }
        if (request.path == kPerformance) {
            // The order decides which setting wins: a failing status first, then no rows at all,
            // then the rows a test gave, and last the default pair.
            if (m_perfStatus != 200)
                return FakeReply::json(QJsonObject{{"message", "performance down"}}, m_perfStatus);
            if (m_perfNone)
                return FakeReply::json(QJsonArray{});
            if (!m_perfRows.isEmpty())
                return FakeReply::json(m_perfRows);
            // One row named after the day asked for.
            const QString day = request.json().toObject().value("toDate").toString();
            // The day comes back as the currency symbol of the first row, so a test can tell from
            // the rows on the page which request they answer. The totals of the pair are 5 - 2 = 3
            // and 50 + 10 = 60.
            return FakeReply::json(QJsonArray{perfRow(day, 5, 50), perfRow("EUR", -2, 10)});
        }
        // Paths not handled above, such as the periods and the currencies, fall through to the
        // routes set before.
        return std::nullopt;
    });
}

void TstNetWorth::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // Objects given to deleteLater() wait for an event loop, and none may run before the next
    // test. Sending the deferred deletes now keeps an old page or controller from living on into
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes the page the sole route and waits for its first load. A load that failed counts as
// finished too, so failures() can use this as well. It gives null when the route is refused or the
// wait runs out, and callers check that with QVERIFY.
NetWorthPage *TstNetWorth::open()
{
    if (!Router::instance().offAllNamed(NetWorthRoutes::netWorthPage))
        return nullptr;
    if (!QTest::qWaitFor([this] { return controller() && !controller()->loading(); }))
        return nullptr;
    return page();
}

NetWorthPage *TstNetWorth::page() const
{
    return qobject_cast<NetWorthPage *>(Router::instance().currentPage());
}

// Writes the two grants straight into the service: 0 allows, 1 disables, 2 hides. An open page
// takes up a new dashboard level when it next loads; set before open(), it holds from the start.
void TstNetWorth::setDashboardLevel(int level, int dailyTradesLevel)
{
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"userDashboard", QVariantMap{{"currencyBalance", level}}},
                    {"listOfDailyTransactions", QVariantMap{{"menu", dailyTradesLevel}}}};
}

void TstNetWorth::chooseTab(int id)
{
    // A tab's id is not its chip's index once a tab is hidden, so the index is looked up in the
    // visible ids. An absent tab fails here, before the chip list is read out of range.
    const int index = page()->controller()->visibleTabIds().indexOf(id);
    QVERIFY(index >= 0);
    QTest::mouseClick(page()->tabBar()->chips().at(index), Qt::LeftButton);
    QCOMPARE(controller()->tab(), id);
}

QStringList TstNetWorth::names(const QList<NetWorthAccountRow> &rows) const
{
    QStringList out;
    for (const NetWorthAccountRow &row : rows)
        out << row.name;
    return out;
}

// The first argument of the signal is the text. The texts come in the order they were shown, so
// comparing the whole list also catches a message that should not be there.
QStringList TstNetWorth::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstNetWorth::loadAsksForThePeriodThenTheThreeReports()
{
    QVERIFY(open());
    const QList<RecordedRequest> all = m_app->server.requests();
    QVERIFY(!all.isEmpty());
    // The period has to be known first, because its id is part of the three reports that follow.
    QCOMPARE(all.first().path, api(QStringLiteral("/periods")));

    const QList<RecordedRequest> details = m_app->server.requests("GET", kDetail);
    QCOMPARE(details.size(), 2);
    // The two account reports may be sent in either order, so they are found by ledger. When none
    // matches, the empty query makes the comparisons below fail instead of reading past the list.
    const auto queryOf = [&details](const QString &ledger) {
        for (const RecordedRequest &r : details) {
            if (r.query.queryItemValue("ledgerId") == ledger)
                return r.query;
        }
        return QUrlQuery();
    };
    const QUrlQuery customers = queryOf("32");
    QCOMPARE(customers.queryItemValue("branchId"), QString::number(ServerConnection::brid()));
    QCOMPARE(customers.queryItemValue("periodId"), QStringLiteral("9"));
    QCOMPARE(customers.queryItemValue("subsidiaryIds"), QStringLiteral("1"));
    // The customers are asked for as a flat list, whereas the banks are grouped by subsidiary:
    // that grouping is what separates banks from cash boxes later.
    QVERIFY(!customers.hasQueryItem("groupBy"));
    const QUrlQuery banks = queryOf("21");
    QCOMPARE(banks.queryItemValue("periodId"), QStringLiteral("9"));
    // Decoded in full because the commas may be percent-encoded in the query.
    QCOMPARE(banks.queryItemValue("subsidiaryIds", QUrl::FullyDecoded), QStringLiteral("1,2,3,4"));
    QCOMPARE(banks.queryItemValue("groupBy"), QStringLiteral("subsidiary"));

    const QList<RecordedRequest> perf = m_app->server.requests("POST", kPerformance);
    QCOMPARE(perf.size(), 1);
    const QJsonObject body = perf.first().json().toObject();
    const QString today = CalendarPrefs::toApiDate(QDate::currentDate());
    // The exact number of keys, so a field added to the request fails here even when the values
    // checked below are right.
    QCOMPARE(body.keys().size(), 6);
    QCOMPARE(body.value("branchId").toInt(), ServerConnection::brid());
    QCOMPARE(body.value("brid").toInt(), ServerConnection::brid());
    QCOMPARE(body.value("periodId").toInt(), 9);
    QCOMPARE(body.value("fromDate").toString(), today);
    QCOMPARE(body.value("toDate").toString(), today);
    // toBool() gives false for a missing or non-boolean value too. Checking the type first makes
    // sure that false was really sent.
    QVERIFY(body.value("ignoreOldBalance").isBool());
    QCOMPARE(body.value("ignoreOldBalance").toBool(), false);

    // The switch sends it again, with the new value, and nothing else.
    QTest::mouseClick(page()->ignoreOldBalanceSwitch()->toggle(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kPerformance), 2);
    QTRY_VERIFY(!controller()->loading());
    QCOMPARE(m_app->server.requests("POST", kPerformance).last().json().toObject().value("ignoreOldBalance"),
             QJsonValue(true));
    QCOMPARE(m_app->server.count("GET", kDetail), 2);
}

void TstNetWorth::dashboardLevelDecidesTheFifthTab_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("perfRequests");
    QTest::newRow("allowed") << 0 << 5 << 1;
    // Level 1 differs from level 2 here: the tab stays, and its report is still requested.
    QTest::newRow("disabled still shows it") << 1 << 5 << 1;
    QTest::newRow("hidden") << 2 << 4 << 0;
}

void TstNetWorth::dashboardLevelDecidesTheFifthTab()
{
    QFETCH(int, level);
    QFETCH(int, tabs);
    QFETCH(int, perfRequests);
    QVERIFY(open());
    // The test starts on the tab that may vanish, so it also shows where the page goes when its
    // current tab is taken away.
    chooseTab(NetWorthController::performanceTab);
    QVERIFY(page()->dailyTradesChip()->isVisible());
    m_app->server.clearRequests();

    // Changed after the page has loaded: the reload, not a reopening, has to apply it.
    setDashboardLevel(level);
    QTest::mouseClick(page()->reloadChip()->button(), Qt::LeftButton);
    QTRY_VERIFY(m_app->server.count("GET", kDetail) == 2 && !controller()->loading());
    QCOMPARE(page()->tabBar()->chips().size(), tabs);
    QCOMPARE(m_app->server.count("POST", kPerformance), perfRequests);
    // With four tabs left the page must fall back to the totals. The chip for the daily trades
    // belongs to the performance tab and goes with it.
    const int expectedTab = tabs == 5 ? int(NetWorthController::performanceTab) : int(NetWorthController::totalsTab);
    QCOMPARE(controller()->tab(), expectedTab);
    QCOMPARE(page()->dailyTradesChip()->isVisible(), tabs == 5);
    QCOMPARE(page()->currentBody(), tabs == 5 ? page()->performanceBody() : page()->totalsBody());
}

void TstNetWorth::readsTheAnswers()
{
    QVERIFY(open());
    NetWorthController *c = controller();
    // Zero accounts are hidden when the page opens, so the switch is turned off to see the rows as
    // they were read.
    page()->hideZeroSwitch()->toggle()->click();
    QVERIFY(!c->hideZero());
    QCOMPARE(names(c->customers()), (QStringList{"Ali", "Zero", "#1205"}));
    // The text "1,250.5" is read as a number with its thousands separator.
    QCOMPARE(c->customers().at(2).balanceOf(3), 1250.5);
    // A flat answer names no subsidiary, so the customers are given 1 and "Customers". The search
    // by group name depends on this.
    QCOMPARE(c->customers().first().subsidiaryId, 1);
    QCOMPARE(c->customers().first().subsidiaryName, QStringLiteral("Customers"));
    // Only subsidiary 3 is a bank; 1, 5 and none are cash boxes.
    QCOMPARE(names(c->banks()), (QStringList{"Kabul Bank"}));
    // A balance that cannot be read, here "x", counts as 0 and the account itself is kept.
    QCOMPARE(c->banks().first().balanceOf(1), 0.0);
    QCOMPARE(names(c->cashes()), (QStringList{"Main safe", "Odd box", "Loose box"}));
    QCOMPARE(c->cashes().at(2).subsidiaryId, 0);
    QCOMPARE(c->perfRows().size(), 2);
    QCOMPARE(c->perfTotalPnL().value(), 3.0);
    QCOMPARE(c->perfTotalBase().value(), 60.0);
}

void TstNetWorth::customersAnsweredAsGroupsTakeTheFirstGroup()
{
    // Asked for one subsidiary, the page takes the rows of the first group alone; those of a
    // second group are dropped and not merged in.
    m_customers = QJsonArray{group(1, "First", {account(7, "Kept", {{1, 3}}, 3)}),
                             group(2, "Second", {account(8, "Dropped", {{1, 4}}, 4)})};
    QVERIFY(open());
    QCOMPARE(names(controller()->customers()), QStringList{"Kept"});
}

void TstNetWorth::hideZeroAndTheSearch_data()
{
    QTest::addColumn<bool>("hideZero");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("currencyLabels");
    // Whether a row is zero is judged by its currency balances: "#1205" has a base balance of 0
    // but holds 1,250.5 EUR, so it stays. AED has no sums and goes. Currency 9 is not in the list
    // and is labelled by its number, which sorts ahead of the letters.
    QTest::newRow("hide zero") << true << "" << 1 << QStringList{"Ali", "#1205"}
                               << QStringList{"#9", "EUR", "USD"};
    QTest::newRow("show zero") << false << "" << 1 << QStringList{"Ali", "Zero", "#1205"}
                               << QStringList{"#9", "AED", "EUR", "USD"};
    QTest::newRow("number") << false << "12" << 1 << QStringList{"Ali", "Zero", "#1205"}
                            << QStringList{"#9", "AED", "EUR", "USD"};
    // The number may match anywhere: "203" is inside 1203 alone, while "12" above begins all
    // three. The currency labels stay the same as without a search, since the search narrows the
    // rows and not the totals.
    QTest::newRow("part of a number") << false << "203" << 1 << QStringList{"Ali"} << QStringList{"#9", "AED", "EUR", "USD"};
    // "cust" is in no account's name but in the group name "Customers", so both customers that are
    // not zero remain.
    QTest::newRow("group name") << true << "cust" << 1 << QStringList{"Ali", "#1205"}
                                << QStringList{"#9", "EUR", "USD"};
    QTest::newRow("name, any case") << true << "MAIN" << 3 << QStringList{"Main safe"}
                                    << QStringList{"#9", "EUR", "USD"};
    // Kabul Bank's "x" counts as 0, so it is hidden and the tab is left empty; the base total
    // below the rows then has to disappear as well.
    QTest::newRow("bank at zero hidden") << true << "" << 2 << QStringList{} << QStringList{"#9", "EUR", "USD"};
}

void TstNetWorth::hideZeroAndTheSearch()
{
    QFETCH(bool, hideZero);
    QFETCH(QString, search);
    QFETCH(int, tab);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, currencyLabels);
    QVERIFY(open());
    if (!hideZero)
        page()->hideZeroSwitch()->toggle()->click();
    // Typed before the tab is chosen, so the text has to hold for a tab opened afterwards.
    QTest::keyClicks(page()->searchField()->lineEdit(), search);
    chooseTab(tab);

    QStringList shown;
    for (const NetWorthAccountRow &row : page()->accountRows()->rows())
        shown << row.name;
    QCOMPARE(shown, rows);
    QCOMPARE(page()->accountBaseTotal()->isVisible(), !rows.isEmpty());
    QStringList labels;
    for (const NetWorthCurrencyTotal &line : controller()->currencyTotals())
        labels << line.label;
    QCOMPARE(labels, currencyLabels);
}

void TstNetWorth::totalsCountEveryRow()
{
    QVERIFY(open());
    // No row matches this text, so any total that followed the search would drop to 0.
    QTest::keyClicks(page()->searchField()->lineEdit(), QStringLiteral("nothing matches"));
    NetWorthController *c = controller();
    // Customers: 100 + 0 + 0. Cash boxes: 40 + 1 + 2 = 43. The bank adds 0, which makes 143 in
    // all.
    QCOMPARE(c->customersBaseTotal().value(), 100.0);
    QCOMPARE(c->cashesBaseTotal().value(), 43.0);
    QCOMPARE(c->grandBaseTotal().value(), 143.0);
    chooseTab(NetWorthController::customersTab);
    QVERIFY(page()->accountRows()->rows().isEmpty());
    chooseTab(NetWorthController::totalsTab);
    // U+2066 and U+2069 are the Unicode marks that isolate a left-to-right run. They are invisible
    // but part of the text, so they are removed before comparing.
    QCOMPARE(page()->grandTotal()->amountText()->text().remove(QChar(0x2066)).remove(QChar(0x2069)),
             QStringLiteral("143"));
    const QList<NetWorthCurrencyTotal> totals = c->currencyTotals();
    const auto usd = std::find_if(totals.cbegin(), totals.cend(), [](const NetWorthCurrencyTotal &l) { return l.label == "USD"; });
    QVERIFY(usd != totals.cend());
    QCOMPARE(usd->customers, 100.0);
    QCOMPARE(usd->banks, 0.0);
    QCOMPARE(usd->cashes, 43.0);
}

// A base balance no double holds whole is left out of the customers' card and
// the grand total, each marked " *" with its note as the tool tip.
void TstNetWorth::cardsMarkWhatTheyLeftOut()
{
    // Added to the usual customers, so the card must still reach 100 from the others: one unusable
    // figure does not spoil the sum.
    QJsonArray customers = m_customers.toArray();
    customers.append(account(1206, "Big", {{1, 5}}, 1e308));
    m_customers = customers;
    QVERIFY(open());
    chooseTab(NetWorthController::totalsTab);
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    const auto plain = [](const QLabel *label) {
        return label->text().remove(QChar(0x2066)).remove(QChar(0x2069));
    };
    QCOMPARE(plain(page()->miniStat(0)->amountText()), QStringLiteral("100 *"));
    QCOMPARE(page()->miniStat(0)->amountText()->toolTip(), note);
    // The cash boxes lost nothing, so their card has neither the mark nor a tool tip; the mark
    // belongs to the sums that the figure was left out of.
    QCOMPARE(plain(page()->miniStat(2)->amountText()), QStringLiteral("43"));
    QCOMPARE(page()->miniStat(2)->amountText()->toolTip(), QString());
    QCOMPARE(plain(page()->grandTotal()->amountText()), QStringLiteral("143 *"));
    QCOMPARE(page()->grandTotal()->amountText()->toolTip(), note);
}

void TstNetWorth::failures_data()
{
    QTest::addColumn<int>("customersStatus");
    QTest::addColumn<int>("banksStatus");
    QTest::addColumn<int>("perfStatus");
    QTest::addColumn<QString>("error");
    // Both reports fail, with different texts, and the page must give one error: that of the
    // customers.
    QTest::newRow("both account reports") << 500 << 503 << 200 << "customers down";
    // A failed performance report is not an error of the page, so error() stays empty and the
    // other tabs remain usable.
    QTest::newRow("only performance") << 200 << 200 << 500 << "";
}

void TstNetWorth::failures()
{
    QFETCH(int, customersStatus);
    QFETCH(int, banksStatus);
    QFETCH(int, perfStatus);
    QFETCH(QString, error);
    m_customersStatus = customersStatus;
    m_banksStatus = banksStatus;
    m_perfStatus = perfStatus;
    QVERIFY(open());
    QCOMPARE(controller()->error(), error);
    // Walks through the tabs because the two kinds of failure show in different places: an account
    // failure replaces the body of each tab, a performance failure appears inside its own list.
    for (const int tab : controller()->visibleTabIds()) {
        chooseTab(tab);
        if (!error.isEmpty()) {
            QVERIFY2(page()->errorBody(), qPrintable(QString::number(tab)));
            QCOMPARE(page()->errorBody()->messageLabel()->text(),
                     AppLocalizations::of().rptLoadFailed(AppLocalizations::of().netWorth(), error));
        } else if (tab == NetWorthController::performanceTab) {
            QCOMPARE(page()->currentBody(), page()->performanceBody());
            QVERIFY(page()->performanceList()->errorLabel()->isVisible());
            QCOMPARE(page()->performanceList()->errorLabel()->text(), QStringLiteral("performance down"));
        } else {
            QVERIFY(!page()->errorBody());
        }
    }
    if (!error.isEmpty()) {
        // Retry loads again.
        m_customersStatus = m_banksStatus = 200;
        page()->errorBody()->retryButton()->click();
        QTRY_VERIFY(!page()->errorBody() && !controller()->loading());
        QCOMPARE(controller()->customers().size(), 3);
    }
}

void TstNetWorth::reloadAfterFailedPerformanceShowsNoError_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("refresh chip") << QStringLiteral("chip");
    QTest::newRow("F5") << QStringLiteral("key");
    QTest::newRow("next day") << QStringLiteral("day");
}

// The performance failed, then answers with no rows: whichever way the page
// is loaded again, the old failure goes and the tab shows it has nothing.
void TstNetWorth::reloadAfterFailedPerformanceShowsNoError()
{
    QFETCH(QString, how);
    m_perfStatus = 500;
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    QVERIFY(page()->performanceList()->errorLabel()->isVisible());
    QCOMPARE(page()->performanceList()->errorLabel()->text(), QStringLiteral("performance down"));

    m_perfStatus = 200;
    // No rows on purpose: with new rows, an error that was kept could go unnoticed behind them.
    m_perfNone = true;
    m_app->server.clearRequests();
    if (how == QLatin1String("chip"))
        QTest::mouseClick(page()->reloadChip()->button(), Qt::LeftButton);
    else if (how == QLatin1String("key"))
        QTest::keyClick(page(), Qt::Key_F5);
    else
        QTest::mouseClick(page()->nextDayButton(), Qt::LeftButton);
    // Waits for the new request as well as for the end of loading, because loading() may still be
    // false right after the click and the old state would then be checked.
    QTRY_VERIFY(m_app->server.count("POST", kPerformance) == 1 && !controller()->loading());
    QCOMPARE(controller()->perfError(), QString());
    QVERIFY(controller()->perfRows().isEmpty());
    QCOMPARE(page()->currentBody(), page()->performanceBody());
    QVERIFY(!page()->performanceList()->errorLabel()->isVisible());
    QVERIFY(page()->performanceList()->emptyLabel()->isVisible());
}

void TstNetWorth::performanceFailedDuringTheFullLoadGoesWithItsAnswer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F5") << QStringLiteral("key");
    QTest::newRow("refresh chip") << QStringLiteral("chip");
}

// The full load waits for its currencies while a day's performance reload
// fails; then the full load's own performance answers: the tab shows those
// rows and no error.
void TstNetWorth::performanceFailedDuringTheFullLoadGoesWithItsAnswer()
{
    QFETCH(QString, how);
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    const QPointer<NetWorthController> c = controller();
    // The full load asks for its currencies before the performance. Holding them stops it half
    // way, with its own performance request still to come.
    FakeHold currencies = m_app->server.hold("GET", api(QStringLiteral("/currencies")));
    if (how == QLatin1String("chip"))
        QTest::mouseClick(page()->reloadChip()->button(), Qt::LeftButton);
    else
        QTest::keyClick(page(), Qt::Key_F5);
    QTRY_COMPARE(currencies.caught(), 1);
    // Cleared once the full load is stuck, so the counts that follow cover just the next day's
    // request and the one the full load sends later.
    m_app->server.clearRequests();

    m_perfStatus = 500;
    QTest::mouseClick(page()->nextDayButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("POST", kPerformance), 1);
    QTRY_COMPARE(c->perfError(), QStringLiteral("performance down"));
    // The day's request has failed and is over, but the held full load still keeps the page
    // loading.
    QVERIFY(c->loading());

    // The good answer is set before the hold is released, because the release lets the full load
    // go on to its performance request.
    m_perfStatus = 200;
    m_perfRows = QJsonArray{perfRow("GBP", 3, 30)};
    currencies.release();
    QTRY_VERIFY(!c->loading());
    // One request from the next-day button and one from the full load. The second must replace
    // both the error and the rows of the first.
    QCOMPARE(m_app->server.count("POST", kPerformance), 2);
    QCOMPARE(c->perfError(), QString());
    QCOMPARE(c->perfRows().size(), 1);
    QCOMPARE(c->perfRows().first().currencySymbol(), QStringLiteral("GBP"));
    QCOMPARE(page()->currentBody(), page()->performanceBody());
    QVERIFY(!page()->performanceList()->errorLabel()->isVisible());
    QVERIFY(!page()->performanceList()->emptyLabel()->isVisible());
}

void TstNetWorth::shiftingTheDate_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("expected");
    // 27 October 2024 has 25 hours in Berlin: 24 hours after its midnight it is 23:00 on the same
    // day, so adding hours would not move the date.
    QTest::newRow("over the autumn clock change") << "2024-10-27" << true << "2024-10-28";
    // 31 March has 23 hours: 24 hours before midnight on 1 April it is 23:00 on 30 March, so
    // subtracting hours would skip a day.
    QTest::newRow("back over the spring clock change") << "2024-04-01" << false << "2024-03-31";
    QTest::newRow("spring day itself") << "2024-03-31" << true << "2024-04-01";
    // Empty: the day after today where the test runs (its zone, not the runner's).
    QTest::newRow("unreadable starts today") << "soon" << true << QString();
}

void TstNetWorth::shiftingTheDate()
{
    QFETCH(QString, shown);
    QFETCH(bool, forward);
    QFETCH(QString, expected);
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Runs on an early return too, so a failed check does not leave the other tests in the Berlin
    // zone.
    auto restore = qScopeGuard([zone] {
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    });
    // Worked out after the zone has changed, because today in Berlin may be another date than
    // today where the tests run.
    if (expected.isEmpty())
        expected = CalendarPrefs::toApiDate(QDate::currentDate().addDays(1));
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    // The day as a pick in the field stores it (an unreadable one as a stale value would be).
    m_app->server.clearRequests();
    const QPointer<NetWorthController> c = controller();
    // Picking a date starts a full load. It is waited for and its requests are cleared, so what is
    // counted afterwards comes from the chevron.
    c->pickDate(shown);
    QTRY_VERIFY(m_app->server.count("GET", kDetail) == 2 && !c->loading());
    m_app->server.clearRequests();

    QTest::mouseClick(forward ? page()->nextDayButton() : page()->previousDayButton(), Qt::LeftButton);
    // The date moves at once, before the answer is there; a second click would count from the new
    // day.
    QCOMPARE(c->perfDate(), expected);
    QTRY_VERIFY(m_app->server.count("POST", kPerformance) == 1 && !c->loading());
    // The chevrons ask for the performance alone.
    QCOMPARE(m_app->server.count("GET", kDetail), 0);
    QCOMPARE(m_app->server.requests("POST", kPerformance).first().json().toObject().value("toDate").toString(),
             expected);
    // The server names the row after the day it was asked for, so this shows that the rows on the
    // page belong to the new date.
    QCOMPARE(c->perfRows().first().currencySymbol(), expected);
}

void TstNetWorth::pickedDateReloadsEverything()
{
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    m_app->server.clearRequests();
    // Unlike the chevrons, a picked date loads the account reports again together with the
    // performance.
    controller()->pickDate(QStringLiteral("2024-05-10"));
    QTRY_VERIFY(m_app->server.count("POST", kPerformance) == 1 && !controller()->loading());
    QCOMPARE(m_app->server.count("GET", kDetail), 2);
    QCOMPARE(page()->dateField()->value(), QStringLiteral("2024-05-10"));
}

void TstNetWorth::olderPerformanceAnswerNeverWins()
{
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    const QPointer<NetWorthController> c = controller();
    const QString day = c->perfDate();
    // The day before is asked for first and answered last.
    FakeHold earlier = m_app->server.hold("POST", kPerformance);
    page()->previousDayButton()->click();
    QTRY_COMPARE(earlier.caught(), 1);
    // Back to the starting day while the request for the day before is still held. This one is
    // answered first and its rows must be the ones that stay.
    page()->nextDayButton()->click();
    QCOMPARE(c->perfDate(), day);
    QTRY_VERIFY(!c->perfRows().isEmpty() && c->perfRows().first().currencySymbol() == day);
    // Set up before the release so that the late reply cannot slip by. Waiting until the client
    // has received it proves that the old answer arrived and was passed over, not that it was
    // still on its way.
    ClientReplyWatch watch(TestApp::network());
    earlier.release();
    QVERIFY(watch.waitFor(kPerformance));
    QTRY_VERIFY(!c->loading());
    QCOMPARE(c->perfRows().first().currencySymbol(), day);
}

void TstNetWorth::pickedDateDuringPerformanceReloadStartsTheFullLoad()
{
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    const QPointer<NetWorthController> c = controller();
    FakeHold held = m_app->server.hold("POST", kPerformance);
    page()->nextDayButton()->click();
    QTRY_COMPARE(held.caught(), 1);
    // A performance reload by itself counts as loading. The picked date below must start its full
    // load all the same and not be dropped as a repeat.
    QVERIFY(c->loading());
    QVERIFY(page()->progress()->isVisible());
    m_app->server.clearRequests();

    c->pickDate(QStringLiteral("2024-06-01"));
    // Both account reports go out while the older performance request is still held, so the full
    // load does not wait for it.
    QTRY_COMPARE(m_app->server.count("GET", kDetail), 2);
    held.release();
    QTRY_VERIFY(!c->loading());
    QVERIFY(!page()->progress()->isVisible());
    // The released answer is for the day after today. It must not replace the rows of the picked
    // day.
    QCOMPARE(c->perfRows().first().currencySymbol(), QStringLiteral("2024-06-01"));
}

void TstNetWorth::shareText()
{
    // One currency and round figures, so the whole text can be compared: 1,000 of customers, 0 of
    // banks and 250 of cash boxes make 1,250. The bank's 0 is still written out in the breakdown.
    m_customers = QJsonArray{account(1, "A", {{3, 1000}}, 1000)};
    m_banks = QJsonArray{group(3, "Banks", {account(2, "B", {{3, 0}}, 0)}),
                         group(1, "Safes", {account(3, "C", {{3, 250}}, 250)})};
    m_app->server.setRoute("GET", api(QStringLiteral("/currencies")),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 3}, {"symbol", "EUR"}}}));
    QVERIFY(open());
    QTest::mouseClick(page()->shareChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QString text = m_app->plugins.shareSheet->calls.first().text;
    QCOMPARE(text, QStringLiteral("Net Worth\nTotals by currency\n\u2014\n"
                                  "EUR: 1,250 (Customers 1,000 \u00B7 Banks 0 \u00B7 Cash boxes 250)\n"
                                  "\u2014\nBase total: 1,250\n"));
}

void TstNetWorth::shareWithNothingLoadedWarns()
{
    m_customers = QJsonArray{};
    m_banks = QJsonArray{};
    // The currencies are emptied as well, so there is neither an account nor a currency line to
    // share. The page must warn and leave the share sheet closed.
    m_app->server.setRoute("GET", api(QStringLiteral("/currencies")), FakeReply::json(QJsonArray{}));
    QVERIFY(open());
    QTest::mouseClick(page()->shareChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(snacks(), QStringList{AppLocalizations::of().emptyList()});
    QVERIFY(m_app->plugins.shareSheet->calls.isEmpty());
}

void TstNetWorth::cardOpensItsStatement_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("aid");
    QTest::addColumn<qint64>("ledger");
    QTest::addColumn<qint64>("subsidiary");
    QTest::newRow("customer") << 1 << "Ali" << qint64(1203) << qint64(32) << qint64(1);
    QTest::newRow("bank") << 2 << "Kabul Bank" << qint64(54) << qint64(21) << qint64(3);
    QTest::newRow("cash box of its group") << 3 << "Odd box" << qint64(22) << qint64(21) << qint64(5);
    // The row itself has subsidiary 0, but the statement has to be opened with 2. A box that has a
    // group passes its own, such as 5 above.
    QTest::newRow("cash box without a group") << 3 << "Loose box" << qint64(23) << qint64(21) << qint64(2);
    // Account 0 has no statement to open; an aid of 0 tells the test to expect that the page
    // stays.
    QTest::newRow("no account") << 3 << "#0" << qint64(0) << qint64(0) << qint64(0);
}

void TstNetWorth::cardOpensItsStatement()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(qint64, aid);
    QFETCH(qint64, ledger);
    QFETCH(qint64, subsidiary);
    // Kabul Bank gets a real balance here, because with the default "x" it would count as zero and
    // be hidden. The nameless account 0 holds 7 for the same reason and is listed as "#0".
    m_banks = QJsonArray{group(3, "Bank accounts", {account(54, "Kabul Bank", {{1, 3}}, 3)}),
                         group(5, "Other", {account(22, "Odd box", {{1, 1}}, 1), account(0, "", {{1, 7}}, 7)}),
                         group(QJsonValue::Null, "", {account(23, "Loose box", {{1, 2}}, 2)})};
    QVERIFY(open());
    chooseTab(tab);
    int row = -1;
    // The row is searched for by name among those shown, since its place depends on the rows the
    // filter leaves.
    for (int i = 0; i < page()->accountRows()->rowCount(); ++i) {
        if (page()->accountRows()->rowAt(i).name == name)
            row = i;
    }
    QVERIFY(row >= 0);
    RecordListArea *list = page()->accountList();
    QTRY_VERIFY(list->isShowingCards());
    // The cards are drawn by the view, so the click goes to its viewport at the centre of the
    // card, once the cards are showing.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->cardRect(row).center());
    if (aid == 0) {
        // Gives a navigation the chance to happen before the route is found unchanged.
        QCoreApplication::processEvents();
        QCOMPARE(Router::instance().currentRoute(), NetWorthRoutes::netWorthPage);
        return;
    }
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap args = Router::instance().arguments();
    QCOMPARE(args.value("accountId").toLongLong(), aid);
    QCOMPARE(args.value("accountName").toString(), name);
    QCOMPARE(args.value("ledgerId").toLongLong(), ledger);
    QCOMPARE(args.value("subsidiaryId").toLongLong(), subsidiary);
}

void TstNetWorth::exportPerformanceAsPdf_data()
{
    QTest::addColumn<bool>("ignoreOld");
    QTest::newRow("old balances counted") << false;
    QTest::newRow("old balances ignored") << true;
}

void TstNetWorth::exportPerformanceAsPdf()
{
    QFETCH(bool, ignoreOld);
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    if (ignoreOld) {
        // The switch sends the report again. The test waits for that second answer, so the export
        // starts from a page at rest.
        QTest::mouseClick(page()->ignoreOldBalanceSwitch()->toggle(), Qt::LeftButton);
        QTRY_COMPARE(m_app->server.count("POST", kPerformance), 2);
        QTRY_VERIFY(!controller()->loading());
    }
    QCOMPARE(page()->ignoreOldBalanceSwitch()->toggle()->isChecked(), ignoreOld);
    QTRY_VERIFY(page()->performancePrintButton()->isVisible());
    QTest::mouseClick(page()->performancePrintButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> posts = m_app->server.requests("POST", kPerfExport);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().query.queryItemValue("format"), QStringLiteral("1"));
    const QJsonObject body = posts.first().json().toObject();
    // The report on screen is asked for with both dates, but the export sends the end date alone.
    QVERIFY(!body.contains("fromDate"));
    QCOMPARE(body.value("toDate").toString(), controller()->perfDate());
    QCOMPARE(body.value("periodId").toInt(), 9);
    QCOMPARE(body.value("brid").toInt(), ServerConnection::brid());
    // The export follows the switch as the report on screen does.
    QCOMPARE(body.value("ignoreOldBalance"), QJsonValue(ignoreOld));
    // value(0) gives an empty string when no path was shared, so the pattern below fails cleanly
    // instead of reading outside the list.
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    // The number in the name changes from one export to the next, so it is matched as digits; the
    // rest of the name and the extension are fixed.
    QVERIFY2(QRegularExpression(QStringLiteral("^currencies_balance_\\d+\\.pdf$")).match(file).hasMatch(),
             qPrintable(file));
    // The snack bar follows the share.
    QTRY_COMPARE(snacks(), QStringList{AppLocalizations::of().dcExported()});
}

// Each figure of a currency's performance card under its own caption: no two
// figures alike, so a line showing another's figure shows.
void TstNetWorth::performanceCardShowsEachFigure()
{
    m_perfRows = QJsonArray{QJsonObject{{"currencySymbol", "USD"}, {"oldBalance", 1100}, {"totalBuy", 2200},
                                        {"totalSell", 3300}, {"currentBalance", 4400}, {"realizedPnL", 5500},
                                        {"currentTotalBase", 6600}}};
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    QTRY_COMPARE(page()->performanceList()->cards()->rowCount(), 1);
    const RecordCard card = page()->performanceList()->cards()->card(0);
    const AppLocalizations &t = AppLocalizations::of();
    const QList<std::pair<QString, QString>> expected{
        {t.nwPrevDayBalance(), "1100"}, {t.nwTodayBuy(), "2200"},  {t.nwTodaySell(), "3300"},
        {t.nwTodayBalance(), "4400"},   {t.nwTodayPerf(), "5500"}, {t.nwInBase(), "6600"}};
    // Compared first, so the loop cannot run past the card's lines, and an extra line fails as
    // well.
    QCOMPARE(card.lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QString digits = card.lines.at(i).value;
        // Drops any markup and then whatever is not a digit: "1,100" becomes "1100". A sign would
        // be lost this way and decimals would add digits, so the figures served are positive whole
        // numbers.
        digits.remove(QRegularExpression(QStringLiteral("<[^>]*>|[^0-9]")));
        QCOMPARE(card.lines.at(i).label, expected.at(i).first);
        QCOMPARE(digits, expected.at(i).second);
    }
}

void TstNetWorth::exportBalances_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("file shared") << 200;
    QTest::newRow("server fails") << 500;
}

void TstNetWorth::exportBalances()
{
    QFETCH(int, status);
    const QString path = api(QStringLiteral("/exports/ledgers/subsidiaries/detail"));
    // The export has its own path, which the handler leaves alone, so it is answered by this
    // route.
    m_app->server.setRoute("GET", path,
                           status == 200 ? FakeReply::raw("PK-bytes", 200, "application/octet-stream")
                                         : FakeReply::json(QJsonObject{{"message", "no file"}}, status));
    QVERIFY(open());
    QTest::mouseClick(page()->exportChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", path), 1);
    // The banks and cash boxes of the branch, whatever tab or day is shown.
    const QUrlQuery q = m_app->server.requests("GET", path).first().query;
    QCOMPARE(q.queryItemValue("branchId").toInt(), ServerConnection::brid());
    QCOMPARE(q.queryItemValue("ledgerId"), QStringLiteral("21"));
    QCOMPARE(q.queryItemValue("subsidiaryIds", QUrl::FullyDecoded), QStringLiteral("1,2,3,4"));
    QCOMPARE(q.queryItemValue("groupBy"), QStringLiteral("subsidiary"));
    const AppLocalizations &t = AppLocalizations::of();
    if (status != 200) {
        // The server's "no file" is not passed on: a general text is shown, and nothing reaches
        // the share sheet.
        QTRY_COMPARE(snacks(), QStringList{t.dcExportFailed()});
        QVERIFY(m_app->plugins.shareSheet->calls.isEmpty());
        return;
    }
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const QString file = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^bank_cash_balances_\\d+\\.xlsx$")).match(file).hasMatch(),
             qPrintable(file));
    QTRY_COMPARE(snacks(), QStringList{t.dcExported()});
}

void TstNetWorth::dailyTrades_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("allowed") << 0;
    QTest::newRow("disabled") << 1;
    QTest::newRow("hidden") << 2;
}

void TstNetWorth::dailyTrades()
{
    QFETCH(int, level);
    // The first 0 keeps the performance tab in place, since the chip sits on it; the level under
    // test is that of the daily trades list.
    setDashboardLevel(0, level);
    QVERIFY(open());
    chooseTab(NetWorthController::performanceTab);
    const QString day = controller()->perfDate();
    QTest::mouseClick(page()->dailyTradesChip()->button(), Qt::LeftButton);
    // Disabled and hidden end alike: the click is refused with a message and the page stays open.
    if (level != 0) {
        QTRY_COMPARE(snacks(), QStringList{AppLocalizations::of().dcAccessDenied()});
        QCOMPARE(Router::instance().currentRoute(), NetWorthRoutes::netWorthPage);
        return;
    }
    QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::dailyTransactions);
    // Both ends of the range are the day shown on the page, so the list opens on that single day.
    QCOMPARE(Router::instance().arguments(),
             (QVariantMap{{QStringLiteral("fromDate"), day}, {QStringLiteral("toDate"), day}}));
}

void TstNetWorth::everyChipAndKey_data()
{
    // A value that names one of the buttons in everyChipAndKey() is clicked; any other is read as
    // a key sequence. A misspelt button name would therefore be pressed as a key.
    QTest::addColumn<QString>("control"); // a chip or button, or a key sequence
    QTest::addColumn<QString>("effect");  // "share", "route", "tab <n>", or the path of the request sent
    QTest::addColumn<QString>("detail");  // the route, the query's format, or empty
    const QString balances = api(QStringLiteral("/exports/ledgers/subsidiaries/detail"));
    QTest::newRow("share chip") << "share" << "share" << "";
    QTest::newRow("Ctrl+Shift+S") << "Ctrl+Shift+S" << "share" << "";
    QTest::newRow("export chip") << "export" << balances << "";
    QTest::newRow("Ctrl+E") << "Ctrl+E" << balances << "";
    QTest::newRow("daily trades chip") << "dailyTrades" << "route" << TradingRoutes::dailyTransactions;
    QTest::newRow("Ctrl+D") << "Ctrl+D" << "route" << TradingRoutes::dailyTransactions;
    QTest::newRow("performance Excel") << "perfExcel" << kPerfExport << "0";
    QTest::newRow("performance PDF") << "perfPrint" << kPerfExport << "1";
    // Keys count from 1 and tabs from 0: Ctrl+1 opens tab 0 and Ctrl+5 tab 4.
    for (int tab = 0; tab < 5; ++tab)
        QTest::addRow("Ctrl+%d", tab + 1) << QStringLiteral("Ctrl+%1").arg(tab + 1) << QStringLiteral("tab %1").arg(tab) << "";
}

// Each chip, button and key of the page, pressed once, by what it shares,
// opens, sends or shows. A tab's key is pressed on another tab, the
// performance tab's on the first, so a key that does nothing fails.
void TstNetWorth::everyChipAndKey()
{
    QFETCH(QString, control);
    QFETCH(QString, effect);
    QFETCH(QString, detail);
    m_app->server.setRoute("GET", api(QStringLiteral("/exports/ledgers/subsidiaries/detail")),
                           FakeReply::raw("PK-bytes", 200, "application/octet-stream"));
    // init() serves a PDF on this path. The Excel export uses the same path with another format,
    // so the file it gets is changed here.
    if (control == QLatin1String("perfExcel"))
        m_app->server.setRoute("POST", kPerfExport, FakeReply::raw("PK-bytes", 200, "application/octet-stream"));
    QVERIFY(open());
    // "tab 3" gives 3 after its first four characters are cut off. Effects of other kinds give -1,
    // which the branches below take as no tab.
    const int tab = effect.startsWith(QLatin1String("tab ")) ? effect.mid(4).toInt() : -1;
    const int start = tab == NetWorthController::performanceTab ? NetWorthController::totalsTab
                                                                : NetWorthController::performanceTab;
    chooseTab(start);
    // With all five tabs visible and in this order, a tab's id is also the index of its chip; the
    // focus and the selectedIndex() check further down rely on it.
    QCOMPARE(controller()->visibleTabIds(),
             (QList<int>{NetWorthController::totalsTab, NetWorthController::customersTab, NetWorthController::banksTab,
                         NetWorthController::cashesTab, NetWorthController::performanceTab}));
    // The print button must be visible before it can be clicked or given the focus.
    if (start == NetWorthController::performanceTab)
        QTRY_VERIFY(page()->performancePrintButton()->isVisible());
    const QHash<QString, QAbstractButton *> buttons{{"share", page()->shareChip()->button()},
                                                   {"export", page()->exportChip()->button()},
                                                   {"dailyTrades", page()->dailyTradesChip()->button()},
                                                   {"perfExcel", page()->performanceExcelButton()},
                                                   {"perfPrint", page()->performancePrintButton()}};
    // value() gives null for a name that is not in the table, and that is what sends the key
    // sequences to the other branch.
    if (QAbstractButton *button = buttons.value(control)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        // Shortcuts and focus work only in an active window, so the test waits for that before
        // pressing anything.
        page()->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page()->window()));
        // A key of the page reaches it from any control inside.
        QWidget *inside = start == NetWorthController::performanceTab
                              ? static_cast<QWidget *>(page()->performancePrintButton())
                              : page()->tabBar()->chips().at(start);
        inside->setFocus();
        QTRY_VERIFY(inside->hasFocus());
        QTest::keySequence(page()->window(), QKeySequence(control));
    }
    if (effect == QLatin1String("share")) {
        QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
        QVERIFY(m_app->plugins.shareSheet->calls.first().text.startsWith(QStringLiteral("Net Worth\n")));
    } else if (effect == QLatin1String("route")) {
        QTRY_COMPARE(Router::instance().currentRoute(), detail);
    } else if (tab >= 0) {
        // Guards the test itself: if the start were the tab wanted, a key without effect would
        // pass.
        QVERIFY(tab != start);
        QTRY_COMPARE(controller()->tab(), tab);
        // The page shows it: its chip chosen.
        QTRY_COMPARE(page()->tabBar()->selectedIndex(), tab);
    } else if (effect == kPerfExport) {
        // Both performance exports go to one path and differ by the format in the query: 0 for
        // Excel, 1 for PDF.
        QTRY_COMPARE(m_app->server.count("POST", effect), 1);
        QCOMPARE(m_app->server.requests("POST", effect).first().query.queryItemValue("format"), detail);
        QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    } else {
        // What is left are the two ways to export the balances. One request and one shared file
        // show that a single press did not start it twice.
        QTRY_COMPARE(m_app->server.count("GET", effect), 1);
        QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    }
}

QTEST_MAIN(TstNetWorth)
#include "tst_net_worth.moc"
