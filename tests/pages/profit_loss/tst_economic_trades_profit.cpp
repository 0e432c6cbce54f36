// The economic trades profit through its route, with real widgets against the
// fake server: the daily and monthly reports with their fixed display
// currency, the export, the 400-day limit, the labels and the signs.

#include "pl_harness.h"
#include "core/calendar/calendar_prefs.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_controller.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_page.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Runs the economic profit page against a fake server and checks both ends: the queries the server
// receives, and the cards and footer the page builds from its answer. The body made by answer()
// goes out over the daily or monthly route and comes back as one card per row and two footer sums.
// The cases share one harness, which is reset and given fresh routes before each case and tidied
// after it. Since opening the page already loads the daily report, a case that needs another body
// must replace the route before it calls open().
const QString kDaily = QStringLiteral("/reports/economic-pnl/daily");
const QString kMonthly = QStringLiteral("/reports/economic-pnl/monthly");
const QString kExport = QStringLiteral("/exports/economic-pnl");

// Three rows that name their time by different keys ("date", "month", "period") and hold a loss, a
// profit and a zero, so one body covers the titles and the tones. "pnl" feeds the display amount
// and "usdPnl" the branch base amount; the last row has no "usdPnl".
QJsonObject answer(bool withBranchSymbol = true)
{
    QJsonObject body{{"pnlPerDate", QJsonArray{QJsonObject{{"date", "2024-05-03"}, {"pnl", -12.5}, {"usdPnl", -875}},
                                               QJsonObject{{"month", "2024-05"}, {"pnl", 20}, {"usdPnl", 1400}},
                                               QJsonObject{{"period", "Q2"}, {"pnl", 0}}}},
                     {"baseCurrencySymbol", "USD"}};
    // Left out entirely when not wanted, rather than sent empty, so that the page has to fall back
    // to its own label.
    if (withBranchSymbol)
        body.insert("branchBaseSymbol", "AFN");
    return body;
}
} // namespace

// QtTest runs the private slots as cases, with init() and cleanup() around each one. The helpers
// sit under plain private so that they are not run as cases themselves.
class TstEconomicTradesProfit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init()
    {
        h.reset();
        // Daily and monthly answer with the same body, so the cases tell them apart by the path
        // requested and not by the rows shown.
        h.app->server.setRoute("GET", api(kDaily), FakeReply::json(answer()));
        h.app->server.setRoute("GET", api(kMonthly), FakeReply::json(answer()));
        h.app->server.setRoute("GET", api(kExport), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void opensWithTheDailyReport();
    void monthlyLoadsAndExportsMonthly();
    void rangeOver400DaysIsRefused_data();
    void rangeOver400DaysIsRefused();
    void rowsShowLabelsAndSignedFigures();
    void withoutAProfileTheBranchLabelSaysBase();
    void unreadableFigureMarksItsTotal();

private:
    // Callers check the pointer first and then read the cards without a retry, so they count on
    // the first load being finished when this returns.
    EconomicTradesProfitPage *open() { return h.open<EconomicTradesProfitPage>(ProfitLossRoutes::economicTrades); }
    // Returns void because QVERIFY leaves the enclosing function with a bare return. It has to run
    // on an open page, and it ends with the monthly load started but not awaited.
    void pickMonthly(EconomicTradesProfitPage *page)
    {
        BottomSheet *sheet = page->frame()->toolbar()->openSheet();
        QVERIFY(sheet);
        auto *mode = sheet->findChild<OpsChoiceBar *>(QStringLiteral("economicModeChoice"));
        QVERIFY(mode);
        QTest::mouseClick(mode->chips().at(1), Qt::LeftButton);
        // The mode changes on the chip's own tap, before Show is pressed.
        QVERIFY(!page->controller()->dailyMode());
        // This is the Show button inside the sheet, not the toolbar's own, which the range case
        // uses.
        QTest::mouseClick(page->frame()->toolbar()->sheetShowButton()->button(), Qt::LeftButton);
    }

    PlReportsHarness h;
};

void TstEconomicTradesProfit::opensWithTheDailyReport()
{
    EconomicTradesProfitPage *page = open();
    QVERIFY(page);
    const QUrlQuery q = h.lastQuery(kDaily);
    // The complete key list is compared, so an extra parameter such as "groupBy" fails here just
    // as a missing one does.
    QCOMPARE(PlReportsHarness::keysOf(q), (QStringList{"baseCurrencyId", "branchId", "fromDate", "periodId", "toDate"}));
    QCOMPARE(q.queryItemValue("baseCurrencyId"), QStringLiteral("77"));
    QCOMPARE(q.queryItemValue("fromDate"), PlReportsHarness::today(30));
    QCOMPARE(q.queryItemValue("toDate"), PlReportsHarness::today());
    QCOMPARE(h.app->server.count("GET", api(kMonthly)), 0);
    QCOMPARE(page->cards()->rowCount(), 3);
    // The third row adds nothing to the first sum, as it has no "usdPnl": -875 + 1400 = 525. The
    // display sum is -12.5 + 20 + 0 = 7.5.
    QCOMPARE(page->footer()->shownTexts(),
             (QStringList{"Amount (branch base) (AFN): 525", "Amount (display) (USD): 7.5"}));
}

void TstEconomicTradesProfit::monthlyLoadsAndExportsMonthly()
{
    EconomicTradesProfitPage *page = open();
    QVERIFY(page);
    pickMonthly(page);
    // The click returns before the request reaches the server, hence the retry.
    QTRY_COMPARE(h.app->server.count("GET", api(kMonthly)), 1);
    const QUrlQuery q = h.lastQuery(kMonthly);
    QCOMPARE(q.queryItemValue("baseCurrencyId"), QStringLiteral("77"));
    // The load has a path of its own for monthly and needs no grouping. The export has one path,
    // so there "groupBy" must carry the mode.
    QVERIFY(!q.hasQueryItem("groupBy"));
    // The request count rises when the server is asked, which can be before the page has its
    // answer. Waiting here keeps the export from overlapping the load.
    QTRY_VERIFY(!page->controller()->loading());
    QTest::mouseClick(page->exportAction()->button(), Qt::LeftButton);
    // The share comes after the file has been fetched, so from here on the export's query is there
    // to be read.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QUrlQuery e = h.lastQuery(kExport);
    QCOMPARE(e.queryItemValue("groupBy"), QStringLiteral("monthly"));
    QCOMPARE(e.queryItemValue("baseCurrencyId"), QStringLiteral("77"));
    // The forex and overall exports send "format" as 0; this one sends no such key.
    QVERIFY(!e.hasQueryItem("format"));
    QVERIFY(h.app->plugins.shareSheet->calls.last().paths.value(0).contains(QStringLiteral("economic_pnl_")));
}

// The limit has to hold for both actions that send the range, so the same case runs once through
// Show and once through the export.
void TstEconomicTradesProfit::rangeOver400DaysIsRefused_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::newRow("load") << false;
    QTest::newRow("export") << true;
}

void TstEconomicTradesProfit::rangeOver400DaysIsRefused()
{
    QFETCH(bool, exporting);
    EconomicTradesProfitPage *page = open();
    QVERIFY(page);
    page->controller()->setFromDate(QStringLiteral("2023-01-01"));
    // 400 days after 2023-01-01 is 2024-02-05. That is 401 days when both ends are counted, so
    // this is the shortest range that goes over a limit of 400 counted that way.
    page->controller()->setToDate(QDate(2023, 1, 1).addDays(400).toString(Qt::ISODate));
    if (exporting)
        QTest::mouseClick(page->exportAction()->button(), Qt::LeftButton);
    else
        QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("Date range is limited to 400 days")));
    // The counts below show that nothing was sent, which means little while a request may still be
    // under way, so the barrier comes first.
    QVERIFY(h.app->requestBarrier());
    // The one daily request is the load made by open(); the refused range adds none.
    QCOMPARE(h.app->server.count("GET", api(kDaily)), 1);
    QCOMPARE(h.app->server.count("GET", api(kExport)), 0);
    // A refusal leaves the rows of the earlier load in place.
    QCOMPARE(page->cards()->rowCount(), 3);
}

void TstEconomicTradesProfit::rowsShowLabelsAndSignedFigures()
{
    EconomicTradesProfitPage *page = open();
    QVERIFY(page);
    const RecordCard day = page->cards()->card(0);
    // A full date in the chosen calendar; a month and a name as sent.
    QCOMPARE(day.title, CalendarPrefs::displayApiDate(QStringLiteral("2024-05-03")));
    // Without this, the check above would also pass if the date helper handed its input back
    // unchanged.
    QVERIFY(day.title != QStringLiteral("2024-05-03"));
    QCOMPARE(page->cards()->card(1).title, QStringLiteral("2024-05"));
    QCOMPARE(page->cards()->card(2).title, QStringLiteral("Q2"));
    // A loss: "-" and red; a profit: green; zero: slate.
    QCOMPARE(day.amount, QStringLiteral("-12.5"));
    QCOMPARE(day.amountTone, CardTone::negative);
    // The branch base line is filled from "usdPnl", whatever that key's name suggests: -875 goes
    // under the AFN label.
    QCOMPARE(day.lines.at(0).label, QStringLiteral("Amount (branch base) (AFN)"));
    QCOMPARE(day.lines.at(0).value, QStringLiteral("-875"));
    QCOMPARE(page->cards()->card(1).amountTone, CardTone::positive);
    QCOMPARE(page->cards()->card(2).amountTone, CardTone::muted);
}

void TstEconomicTradesProfit::withoutAProfileTheBranchLabelSaysBase()
{
    h.app->server.setRoute("GET", api(kDaily), FakeReply::json(answer(false)));
    EconomicTradesProfitPage *page = open();
    QVERIFY(page);
    // "BASE" stands in for the missing symbol, both in the controller and in the label built from
    // it.
    QCOMPARE(page->controller()->branchBaseSymbol(), QStringLiteral("BASE"));
    QCOMPARE(page->cards()->card(0).lines.at(0).label, QStringLiteral("Amount (branch base) (BASE)"));
}

// A figure no double holds whole is left out of its footer sum, which is
// marked " *" with its note as the tool tip.
void TstEconomicTradesProfit::unreadableFigureMarksItsTotal()
{
    // 1e308 is a finite double but far above 2^53, where neighbouring whole numbers can no longer
    // be told apart, so it counts as unreadable. Only its own column suffers: the display sum
    // keeps 20 and is marked, while the branch base sum is still 70 + 5 = 75.
    h.app->server.setRoute(
        "GET", api(kDaily),
        FakeReply::json(QJsonObject{{"pnlPerDate", QJsonArray{QJsonObject{{"date", "2024-05-03"}, {"pnl", 1e308}, {"usdPnl", 70}},
                                                              QJsonObject{{"date", "2024-05-04"}, {"pnl", 20}, {"usdPnl", 5}}}},
                                    {"baseCurrencySymbol", "USD"},
                                    {"branchBaseSymbol", "AFN"}}));
    EconomicTradesProfitPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->footer()->shownTexts(),
             (QStringList{"Amount (branch base) (AFN): 75", "Amount (display) (USD): 20 *"}));
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    QStringList tips;
    for (QLabel *label : page->footer()->findChildren<QLabel *>(QStringLiteral("plTotal")))
        tips << label->toolTip();
    // The tips come in footer order. The branch base total has nothing left out, so its tip is
    // empty.
    QCOMPARE(tips, (QStringList{QString(), note}));
}

// The class is declared in this .cpp file, so the moc output has to be included below it for the
// test to link.
QTEST_MAIN(TstEconomicTradesProfit)
#include "tst_economic_trades_profit.moc"
