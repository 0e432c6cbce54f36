// Every report through its route, with real widgets against the fake server:
// a later answer wins over an earlier one, a failed load names the report
// above Retry, and a print or an export runs one at a time.

#include "../pages/reports/reports_harness.h"

#include "core/error_hooks.h"
#include "event_barrier.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_controller.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_controller.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_controller.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_controller.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_document_sheet.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_controller.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_controller.h"
#include "presentation/pages/reports/capital/capital_controller.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"
#include "presentation/pages/reports/income_expense/income_expense_controller.h"
#include "presentation/pages/reports/trial_balance/trial_balance_controller.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_page.h"
#include "presentation/route_names/net_worth_route_names.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_page.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_page.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_page.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_page.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_page.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_page.h"
#include "presentation/pages/reports/balance_sheet/detailed_balance_sheet_page.h"
#include "presentation/pages/reports/capital/capital_page.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_page.h"
#include "presentation/pages/reports/income_expense/income_expense_page.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/pages/reports/trial_balance/trial_balance_page.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/widgets/page/system_error_body.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {
using ControllerOf = std::function<ReportController *()>;
using Title = std::function<QString(const AppLocalizations &)>;

// The returned function looks up the current page each time it runs instead of keeping a pointer,
// so it can be made before the route opens. With another page type on top, or no page,
// qobject_cast gives null and so does the function, which open() takes as "not there yet" and
// polls again.
template<typename P>
ControllerOf controllerOf()
{
    return []() -> ReportController * {
        auto *page = qobject_cast<P *>(Router::instance().currentPage());
        return page ? page->controller() : nullptr;
    };
}

// A report: its route, the request its load sends first and the one it sends
// last (the same for a report of one request), and its name.
struct Report
{
    QString route;
    QString first;
    QString last;
    // A function rather than a string, because the text depends on the localizations handed in
    // when a test runs.
    Title title;
    // Called after the route has opened; null until the expected page is current.
    ControllerOf controller;
};

// The table behind the data-driven tests. It is built on the first call and lives until the
// program ends, so the references that reportOf() and the tests take into it stay valid. Income
// and expense and the daily sold profit are the two reports whose first and last paths differ.
const QList<Report> &reports()
{
    using T = const AppLocalizations &;
    static const QList<Report> all{
        {ReportsRoutes::trialBalance, "/reports/balance-sheets/trial", "/reports/balance-sheets/trial",
         [](T t) { return t.homeTrialBalance(); }, controllerOf<TrialBalancePage>()},
        {ReportsRoutes::balanceSheet, "/reports/balance-sheets", "/reports/balance-sheets",
         [](T t) { return t.homeBalanceSheet(); }, controllerOf<BalanceSheetPage>()},
        {ReportsRoutes::detailedBalanceSheet, "/reports/balance-sheets/subsidiary", "/reports/balance-sheets/subsidiary",
         [](T t) { return t.homeDetailedBalanceSheet(); }, controllerOf<DetailedBalanceSheetPage>()},
        {ReportsRoutes::capital, "/reports/ledgers/details", "/reports/ledgers/details",
         [](T t) { return t.rptCapitalStatement(); }, controllerOf<CapitalPage>()},
        {ReportsRoutes::accountBalanceChanges, "/reports/changed-accounts", "/reports/changed-accounts",
         [](T t) { return t.homeAccountBalanceChanges(); }, controllerOf<AccountBalanceChangesPage>()},
        {ReportsRoutes::dailyReceiptsPayments, "/reports/treasuries/daily", "/reports/treasuries/daily",
         [](T t) { return t.homeDailyReceiptsPayments(); }, controllerOf<DailyReceiptsPaymentsPage>()},
        {ReportsRoutes::incomeExpense, "/reports/income-expenses", "/reports/income-expenses/details",
         [](T t) { return t.homeIncomeExpense(); }, controllerOf<IncomeExpensePage>()},
        {ProfitLossRoutes::overallPl, "/reports/pnls", "/reports/pnls", [](T t) { return t.homeOverallPl(); },
         controllerOf<OverallProfitLossPage>()},
        {ProfitLossRoutes::dailyPl, "/reports/profit-loss/periodic-report", "/reports/profit-loss/periodic-report",
         [](T t) { return t.homeDailyPl(); }, controllerOf<DailyProfitLossPage>()},
        {ProfitLossRoutes::monthlyPl, "/reports/profit-loss/periodic-report", "/reports/profit-loss/periodic-report",
         [](T t) { return t.homeMonthlyPl(); }, controllerOf<MonthlyProfitLossPage>()},
        {ProfitLossRoutes::partnersPl, "/reports/profit-division", "/reports/profit-division",
         [](T t) { return t.homePartnersPl(); }, controllerOf<PartnersProfitLossPage>()},
        {ProfitLossRoutes::dailySoldProfit, "/reports/profit-loss/daily-summary",
         "/reports/profit-loss/daily-sold-summary", [](T t) { return t.homeDailySoldProfit(); },
         controllerOf<DailySoldCurrencyProfitPage>()},
        {ProfitLossRoutes::economicTrades, "/reports/economic-pnl/daily", "/reports/economic-pnl/daily",
         [](T t) { return t.homeEconomicTrades(); }, controllerOf<EconomicTradesProfitPage>()},
        {ProfitLossRoutes::forexSummary, "/reports/trades", "/reports/trades", [](T t) { return t.homeForexSummary(); },
         controllerOf<ForexTransactionsSummaryPage>()},
        {NetWorthRoutes::netWorthPage, "/reports/ledgers/subsidiaries/detail", "/reports/ledgers/subsidiaries/detail",
         [](T t) { return t.netWorth(); }, controllerOf<NetWorthPage>()},
    };
    return all;
}

// A print or an export of a report: what presses it, what it sends, and
// whether it is an export.
struct Action
{
    // Must be a route listed in reports(), since reportOf() has no answer for another one.
    QString route;
    QByteArray method;
    QString path;
    // Picks the busy flag to watch, exporting() or printing(), and whether a test must serve a
    // file at the path. The HTTP method can't tell this: the net worth page's second export is a
    // POST, as prints are.
    bool isExport = true;
    // Starts the action on the controller of the opened page. The caller passes the base pointer,
    // and pressing() turns it into the concrete type.
    std::function<QCoro::Task<void>(ReportController *)> press;
};

// Adapts a call on a concrete controller to the common signature in Action. C has to be named at
// the call, as it can't be deduced from a lambda, and it then fixes the type of the lambda's auto
// parameter. The static_cast is unchecked, so C must be the class of the controller that the page
// behind the action's route returns.
template<typename C>
std::function<QCoro::Task<void>(ReportController *)> pressing(std::function<QCoro::Task<void>(C *)> action)
{
    // The action is captured by copy, because the returned function lives in the static table long
    // after the argument is gone.
    return [action](ReportController *c) { return action(static_cast<C *>(c)); };
}

// The table of prints and exports. Tests pass an index into it as their row data, so the data
// function and the test body must read the same list. One route may appear twice, once for each
// action, as the trial balance does with an export and a print.
const QList<Action> &actions()
{
    // Static, so that the lambdas below can use it without a capture.
    static const AppLocalizations &t = AppLocalizations::of();
    static const QList<Action> all{
        {ReportsRoutes::trialBalance, "GET", "/exports/balance-sheets/trial", true,
         pressing<TrialBalanceController>([](auto *c) { return c->exportExcel(); })},
        {ReportsRoutes::trialBalance, "POST", "/reports/render-tabular", false,
         pressing<TrialBalanceController>([](auto *c) { return c->printShare(); })},
        {ReportsRoutes::balanceSheet, "GET", "/exports/balance-sheets", true,
         pressing<BalanceSheetController>([](auto *c) { return c->exportExcel(); })},
        {ReportsRoutes::detailedBalanceSheet, "GET", "/exports/balance-sheets/subsidiary", true,
         pressing<BalanceSheetController>([](auto *c) { return c->exportExcel(); })},
        {ReportsRoutes::capital, "POST", "/reports/render-tabular", false,
         pressing<CapitalController>([](auto *c) { return c->printShare(); })},
        {ReportsRoutes::accountBalanceChanges, "GET", "/exports/changed-accounts", true,
         pressing<AccountBalanceChangesController>([](auto *c) { return c->exportExcel(); })},
        {ReportsRoutes::accountBalanceChanges, "POST", "/reports/render-tabular", false,
         pressing<AccountBalanceChangesController>([](auto *c) { return c->printShare(); })},
        {ReportsRoutes::dailyReceiptsPayments, "GET", "/exports/treasuries/daily", true,
         pressing<DailyReceiptsPaymentsController>([](auto *c) { return c->exportExcel(QStringLiteral("receive")); })},
        {ReportsRoutes::incomeExpense, "GET", "/exports/income-expenses", true,
         pressing<IncomeExpenseController>([](auto *c) { return c->exportExcel(); })},
        {ProfitLossRoutes::overallPl, "GET", "/exports/pnls", true,
         pressing<OverallProfitLossController>([](auto *c) { return c->exportExcel(t); })},
        {ProfitLossRoutes::overallPl, "POST", "/reports/render-tabular", false,
         pressing<OverallProfitLossController>([](auto *c) { return c->printShare(t); })},
        {ProfitLossRoutes::partnersPl, "POST", "/reports/render-tabular", false,
         pressing<PartnersProfitLossController>(
             [](auto *c) { return c->shareDoc(QVariantMap{{QStringLiteral("sanad"), 5}}, {}); })},
        {ProfitLossRoutes::dailySoldProfit, "GET", "/exports/profit-loss/daily-summary", true,
         pressing<DailySoldCurrencyProfitController>([](auto *c) { return c->exportExcel(t); })},
        {ProfitLossRoutes::economicTrades, "GET", "/exports/economic-pnl", true,
         pressing<EconomicTradesProfitController>([](auto *c) { return c->exportExcel(t); })},
        {ProfitLossRoutes::forexSummary, "GET", "/exports/trades", true,
         pressing<ForexTransactionsSummaryController>([](auto *c) { return c->exportExcel(t); })},
        {ProfitLossRoutes::forexSummary, "POST", "/reports/render-tabular", false,
         pressing<ForexTransactionsSummaryController>([](auto *c) { return c->printShare(t); })},
        {NetWorthRoutes::netWorthPage, "GET", "/exports/ledgers/subsidiaries/detail", true,
         pressing<NetWorthController>([](auto *c) { return c->exportExcel(t); })},
        {NetWorthRoutes::netWorthPage, "POST", "/exports/currencies-balance", true,
         pressing<NetWorthController>([](auto *c) { return c->exportPerf(t, 0); })},
    };
    return all;
}

// Finds the report by a linear search on the route. A route that is missing from reports() runs
// into Q_UNREACHABLE, which is undefined behaviour, so a new entry in actions() needs its report
// in that table first.
const Report &reportOf(const QString &route)
{
    for (const Report &report : reports()) {
        if (report.route == route)
            return report;
    }
    Q_UNREACHABLE();
}

// A report whose load asks a second path gets an empty answer there, so that
// only the first request's answer decides the outcome.
void serveLastEmpty(FakeServer &server, const Report &report)
{
    // With one path for both there is nothing to add: the test itself sets the answer for it.
    if (report.last != report.first)
        server.setRoute("GET", api(report.last), FakeReply::json(QJsonObject{}));
}

// The body of a refused request. The controller's error() is expected to be this message word for
// word; the status code is given separately to FakeReply::json.
QJsonObject failure(const char *message)
{
    return QJsonObject{{"message", message}};
}

// One row of every report, so that a print or an export has something to send.
void serveOneRowEach(FakeServer &server)
{
    // Currency 2 is the base currency that init() sets. The figures agree with each other: debit 5
    // less credit 0 leaves balance 5.
    const QJsonObject usd{{"currencyId", 2}, {"debit", 5}, {"credit", 0}, {"balance", 5}};
    server.setRoute("GET", api("/reports/balance-sheets/trial"),
                    FakeReply::json(QJsonArray{QJsonObject{{"accountId", 1}, {"accountName", "Cash"},
                                                           {"currencies", QJsonArray{usd}}}}));
    // Three levels, group, ledger and subsidiary, with one entry in each. The plain and the
    // detailed balance sheet are served the same tree.
    const QJsonArray groups{QJsonObject{
        {"groupId", 1},
        {"groupName", "Assets"},
        {"ledgers", QJsonArray{QJsonObject{{"ledgerId", 11}, {"ledgerName", "Cash"},
                                           {"subsidiaries", QJsonArray{QJsonObject{{"subsidiaryName", "Box"}}}}}}}}};
    server.setRoute("GET", api("/reports/balance-sheets"), FakeReply::json(groups));
    server.setRoute("GET", api("/reports/balance-sheets/subsidiary"), FakeReply::json(groups));
    server.setRoute("GET", api("/reports/ledgers/details"),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", "5101"}, {"name", "Capital"},
                                                           {"currencySummaries", QJsonArray{usd}}}}));
    server.setRoute("GET", api("/reports/changed-accounts"),
                    FakeReply::json(QJsonArray{QJsonObject{{"accountId", 1}, {"accountName", "Cash"}, {"diff", 5},
                                                           {"currencySymbol", "USD"}}}));
}
} // namespace

class TstReportController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    // Qt Test runs this before each data row, so no row sees the routes of the one before. The
    // currency and the common routes come after the reset, to give each row the same start.
    void init()
    {
        h.reset();
        h.setBaseCurrency(QVariantMap{{"id", 2}, {"symbol", "USD"}});
        // A single period, with id 4 and status 0, for pages that ask for periods.
        h.app->server.setRoute("GET", api("/periods"), FakeReply::json(QJsonArray{QJsonObject{{"id", 4}, {"status", 0}}}));
        // The answer to the print actions, which all post to this path. That is why
        // printAndExportOneAtATime() serves a file only for exports.
        h.app->server.setRoute("POST", api("/reports/render-tabular"),
                               FakeReply::raw("<html>table</html>", 200, "text/html"));
    }
    // Runs after each row, also when a check in it has failed and returned early.
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    // Qt Test pairs a test with its data by name: the function ending in _data runs first and
    // supplies the rows.
    void laterAnswerWins_data();
    void laterAnswerWins();
    void failedLoadNamesTheReport_data();
    void failedLoadNamesTheReport();
    void printAndExportOneAtATime_data();
    void printAndExportOneAtATime();
    void exportAnsweredByAPageSaysSo_data();
    void exportAnsweredByAPageSaysSo();

private:
    // Opens the report and waits for its first load to end.
    ReportController *open(const Report &report)
    {
        // Null means the route was refused, or the load did not end within the wait; the callers
        // check for it before going on.
        if (!Router::instance().toNamed(report.route))
            return nullptr;
        ReportController *c = nullptr;
        // The page and its controller may appear only after some turns of the event loop, so the
        // lookup is repeated on each poll. Both flags must be down: a controller that is still
        // starting may not have begun its load.
        if (!QTest::qWaitFor([&] {
                c = report.controller();
                return c && !c->starting() && !c->loading();
            }))
            return nullptr;
        // Handles the events already queued when the load ended, before the test looks at the
        // page.
        QCoreApplication::processEvents();
        return c;
    }

    ReportsHarness h;
};

// One row for each report, named by its route. The row carries an index rather than the Report,
// which would otherwise need to be a registered metatype.
void TstReportController::laterAnswerWins_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < reports().size(); ++i)
        QTest::newRow(qPrintable(reports().at(i).route)) << i;
}

// Two loads overlap and are answered in reverse order. The older one carries a 500, so if its
// answer were taken the error would come back and the last checks would fail.
void TstReportController::laterAnswerWins()
{
    QFETCH(int, index);
    const Report &report = reports().at(index);
    FakeServer &server = h.app->server;
    serveLastEmpty(server, report);
    server.setRoute("GET", api(report.first), FakeReply::json(failure("asked first"), 500));
    const QPointer<ReportController> c = open(report);
    QVERIFY(c);
    // Shows that the failure does reach error(), so the empty error further down means something.
    QCOMPARE(c->error(), QStringLiteral("asked first"));

    // The first load is answered last, with its failure.
    FakeHold earlier = server.hold("GET", api(report.first));
    // Not awaited: its answer is held, and waiting for it here would never end.
    fireAndForget(c->load());
    // The request must have reached the server before the route changes below; otherwise the first
    // load might receive the second one's answer.
    QTRY_COMPARE(earlier.caught(), 1);
    server.setRoute("GET", api(report.first), FakeReply::json(QJsonArray{}));
    fireAndForget(c->load());
    // The newer load ends while the older one is still held, so loading() follows the newer one
    // alone.
    QTRY_VERIFY(!c->loading());
    QVERIFY(c->error().isEmpty());

    // Made before the release, so that the late reply can't slip by unseen.
    ClientReplyWatch watch(TestApp::network());
    earlier.release();
    // Waits on the last path, not the first, so that in a report of two requests the older load
    // has gone through both.
    QVERIFY(watch.waitFor(api(report.last)));
    // Lets the controller handle the reply. Without this the checks below could pass simply
    // because the old answer had not been looked at yet.
    QVERIFY(eventBarrier());
    // The QPointer turns null if the controller was destroyed meanwhile, and the next lines would
    // then read through null.
    QVERIFY(c);
    QVERIFY(c->error().isEmpty());
    QVERIFY(!c->loading());
}

void TstReportController::failedLoadNamesTheReport_data()
{
    laterAnswerWins_data();
}

// Follows one failure from the server's message through the controller's errorBody() to the
// visible widget, then recovers by a real click on Retry.
void TstReportController::failedLoadNamesTheReport()
{
    QFETCH(int, index);
    const Report &report = reports().at(index);
    const AppLocalizations &t = AppLocalizations::of();
    FakeServer &server = h.app->server;
    serveLastEmpty(server, report);
    server.setRoute("GET", api(report.first), FakeReply::json(failure("server says no"), 500));
    const QPointer<ReportController> c = open(report);
    QVERIFY(c);
    const QString body = t.rptLoadFailed(report.title(t), QStringLiteral("server says no"));
    QCOMPARE(c->reportTitle(), report.title(t));
    QCOMPARE(c->errorBody(), body);
    // The failure is told on the page only, not a second time in a snack bar.
    QVERIFY(h.snacks().isEmpty());

    // The page shows it above Retry, and Retry loads again.
    SystemErrorBody *shown = nullptr;
    // The search runs again on each poll, as the widget may show up later. It matches on
    // visibility and exact text, because a page can hold more than one error body.
    QTRY_VERIFY([&] {
        for (SystemErrorBody *candidate : Router::instance().currentPage()->findChildren<SystemErrorBody *>()) {
            if (candidate->isVisible() && candidate->messageLabel()->text() == body)
                shown = candidate;
        }
        return shown != nullptr;
    }());
    QVERIFY(shown->retryButton() && shown->retryButton()->isVisible());
    server.setRoute("GET", api(report.first), FakeReply::json(QJsonArray{}));
    // The failed load has already been counted, so the click is judged by the increase.
    const int asked = server.count("GET", api(report.first));
    QTest::mouseClick(shown->retryButton(), Qt::LeftButton);
    // Both parts are needed: right after the click loading() may still be false with nothing sent,
    // and once the request is counted its answer may still be under way.
    QTRY_VERIFY(server.count("GET", api(report.first)) > asked && !c->loading());
    QVERIFY(c->errorBody().isEmpty());
}

// The row name joins route and path because the route alone repeats: the trial balance has both an
// export and a print.
void TstReportController::printAndExportOneAtATime_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < actions().size(); ++i) {
        const Action &action = actions().at(i);
        QTest::newRow(qPrintable(action.route + u' ' + action.path)) << i;
    }
}

// Holds the first request at the server so that the action stays in progress, presses again, and
// counts requests. After the release a third press must get through, which shows that the flag was
// lowered and doesn't block for good.
void TstReportController::printAndExportOneAtATime()
{
    QFETCH(int, index);
    const Action &action = actions().at(index);
    FakeServer &server = h.app->server;
    ReportsHarness::setLevel(0);
    serveOneRowEach(server);
    // Prints already have their HTML answer from init(); an export needs a file at its own path.
    if (action.isExport)
        server.setRoute(action.method, api(action.path), FakeReply::raw("sheet", 200, "application/octet-stream"));
    const QPointer<ReportController> c = open(reportOf(action.route));
    QVERIFY(c);
    // Reads the flag afresh on each call, so it can be used inside the polling checks.
    const auto busy = [&c, &action] { return action.isExport ? c->exporting() : c->printing(); };

    FakeHold held = server.hold(action.method, api(action.path));
    fireAndForget(action.press(c));
    // From here the action is known to be waiting for its answer, so the second press falls inside
    // the first.
    QTRY_COMPARE(held.caught(), 1);
    QVERIFY(busy());
    // A second press while the first runs sends nothing.
    fireAndForget(action.press(c));
    // Gives a request from the second press time to arrive. Without it the count of 1 could be
    // right only because it was read too early.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(server.count(action.method, api(action.path)), 1);

    held.release();
    QTRY_VERIFY(!busy());
    fireAndForget(action.press(c));
    // One request from the first press, none from the second, one from the third: 2 in all.
    QTRY_COMPARE(server.count(action.method, api(action.path)), 2);
    // Waits for the third press to end, so that it doesn't run on into cleanup().
    QTRY_VERIFY(!busy());
}

// Prints are left out, but the index is still the position in actions(). The rows therefore have
// gaps: 0 is the trial balance export, 1 its print, which is skipped, and 2 the balance sheet
// export.
void TstReportController::exportAnsweredByAPageSaysSo_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < actions().size(); ++i) {
        const Action &action = actions().at(i);
        if (action.isExport)
            QTest::newRow(qPrintable(action.route + u' ' + action.path)) << i;
    }
}

// A portal's page in place of the spreadsheet: the export says it failed,
// asked once, and nothing is offered to open.
void TstReportController::exportAnsweredByAPageSaysSo()
{
    QFETCH(int, index);
    const Action &action = actions().at(index);
    FakeServer &server = h.app->server;
    ReportsHarness::setLevel(0);
    serveOneRowEach(server);
    // The status is 200, so a check of the status alone would take this page for the spreadsheet.
    server.setRoute(action.method, api(action.path),
                    FakeReply::raw("<html><body>Sign in to the hotel Wi-Fi</body></html>", 200, "text/html"));
    const QPointer<ReportController> c = open(reportOf(action.route));
    QVERIFY(c);
    fireAndForget(action.press(c));
    // The snack bar shows some time after the press, hence the polling.
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().dcExportFailed()));
    // The flag has to come down after a failure too, or the next export would be blocked.
    QTRY_VERIFY(!c->exporting());
    QCOMPARE(server.count(action.method, api(action.path)), 1);
    // Compared with zero, not with an earlier count, so it relies on no share call being left over
    // from another row. The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(int(h.app->plugins.shareSheet->calls.size()), 0);
    QVERIFY(!h.snacks().contains(AppLocalizations::of().dcExported()));
}

// Creates the QApplication that the widgets need and runs the test class. The .moc include after
// it is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstReportController)
#include "tst_report_controller.moc"
