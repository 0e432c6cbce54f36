// The daily sold-currency profit through its route, with real widgets against
// the fake server: the range and its limit, the two reports of a load, the
// currency figures, the chart, the prints of both views, the export and the
// failures.

#include "pl_harness.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_controller.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_page.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/profit_loss/pl_net_profit_chart.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// One load asks for both reports. The first fills the day cards, the chart and their totals, the
// second the view by currency, so a case can change or fail one and leave the other as it is.
const QString kSummary = QStringLiteral("/reports/profit-loss/daily-summary");
const QString kRecords = QStringLiteral("/reports/profit-loss/daily-sold-summary");

QJsonObject summaryBody(int rows)
{
    QJsonArray list;
    for (int i = 0; i < rows; ++i) {
        // The loss is sent as text with a thousands separator while the others are numbers, so the
        // totals come out right just when both forms are read.
        list.append(QJsonObject{{"date", QStringLiteral("2024-05-0%1").arg(i + 1)}, {"totalProfit", 100 + i},
                                {"totalLoss", "1,250.5"}, {"netProfit", -1150.5 + i}});
    }
    return QJsonObject{{"dailySummary", list}};
}

// USD (1) under "currencyId", AED (3) under "cry"; EUR (7) never sells.
QJsonObject recordsBody()
{
    // On the first day the total 30 is 40 - 10 + 0. The second day has USD 5 but no total, which
    // shows whether the page takes the day's figure from the report or adds the currencies up
    // itself.
    return QJsonObject{{"dailyRecords",
                        QJsonArray{QJsonObject{{"date", "2024-05-01"}, {"totalProfit", 30},
                                               {"currencies", QJsonArray{QJsonObject{{"currencyId", 1}, {"profit", 40}},
                                                                         QJsonObject{{"cry", 3}, {"profit", -10}},
                                                                         QJsonObject{{"id", 7}, {"profit", 0}}}}},
                                   // No total: "0".
                                   QJsonObject{{"date", "2024-05-02"},
                                               {"currencies", QJsonArray{QJsonObject{{"currencyId", 1}, {"profit", 5}}}}}}}};
}
} // namespace

// The harness is started once and reset before each case, which leaves period 4 open and the
// currencies USD 1, AED 3 and EUR 7 served. Cases that need other reports replace the routes
// before they call open.
class TstDailySoldCurrencyProfit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init()
    {
        // The reset of the reports harness also answers the currencies and the printed tables;
        // this page's two reports are added after it.
        h.reset();
        h.app->server.setRoute("GET", api(kSummary), FakeReply::json(summaryBody(3)));
        h.app->server.setRoute("GET", api(kRecords), FakeReply::json(recordsBody()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void opensOnTheLastThreeDays();
    void rangeIsLimitedTo62Days_data();
    void rangeIsLimitedTo62Days();
    void currencyEntriesAreMatchedById_data();
    void currencyEntriesAreMatchedById();
    void currencyViewShowsOnlyCurrenciesWithProfit();
    void oneSummaryRowDrawsNoLine();
    void unreadableProfitMarksItsTotal();
    void summaryPrintWritesTheServerDates();
    void emptyViewPrintsOnlyTheTotals();
    void failedSoldSummaryLeavesTheCurrencyViewEmpty();
    void exportSendsTheRange_data();
    void exportSendsTheRange();

private:
    // Comes back when the first load has finished, so the cases read cards and totals without
    // waiting. The result is null when the route or the load fails, hence the check after each
    // call.
    DailySoldCurrencyProfitPage *open()
    {
        return h.open<DailySoldCurrencyProfitPage>(ProfitLossRoutes::dailySoldProfit);
    }
    // Waits for the controller's tab and not just for the click, since the footer and the print
    // depend on which view is chosen.
    void showTab(DailySoldCurrencyProfitPage *page, int tab)
    {
        QTest::mouseClick(page->tabs()->chips().at(tab), Qt::LeftButton);
        QTRY_COMPARE(page->controller()->tab(), tab);
    }
    // Turns each row object of the last print into a plain list in the order of the given columns,
    // so whole tables can be compared at once. A cell the page left out becomes null and so
    // differs from "0". With nothing printed the result is empty.
    QJsonArray printedRows(const QStringList &columns)
    {
        QJsonArray rows;
        for (const QJsonValue &row : h.lastPrint().value("rows").toArray()) {
            QJsonArray cells;
            for (const QString &column : columns)
                cells.append(row.toObject().value(column));
            rows.append(cells);
        }
        return rows;
    }

    PlReportsHarness h;
};

void TstDailySoldCurrencyProfit::opensOnTheLastThreeDays()
{
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    for (const QString &path : {kSummary, kRecords}) {
        const QUrlQuery q = h.lastQuery(path);
        // The set of keys is compared whole, so both reports are asked with the same four values
        // and nothing besides.
        QCOMPARE(PlReportsHarness::keysOf(q), (QStringList{"branchId", "fromDate", "periodId", "toDate"}));
        // Two days back up to today makes three days, as both ends count. Period 4 is the one the
        // harness serves as open.
        QCOMPARE(q.queryItemValue("fromDate"), PlReportsHarness::today(2));
        QCOMPARE(q.queryItemValue("toDate"), PlReportsHarness::today());
        QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("4"));
    }
    QCOMPARE(page->summaryCards()->rowCount(), 3);
    // Each day's figure is its net: so named on its card and over its column.
    QCOMPARE(page->summaryCards()->card(0).amountLabel, QStringLiteral("Net P/L"));
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("3 records"));
    // The chart has a value per day; the footer the three sums.
    QVERIFY(!page->chart()->dash()->isVisible());
    // The footer adds up the served rows: 303, 3,751.5 and -3,448.5, with a thousands separator
    // and without needless decimals.
    QCOMPARE(page->footer()->shownTexts(),
             (QStringList{"Profit: 303", "Loss: 3,751.5", "Net P/L: -3,448.5"}));
}

// Both ends count, so 62 days from 2024-01-01 end on 2024-03-02 and are still sent; one day more,
// 2024-03-03, is refused.
void TstDailySoldCurrencyProfit::rangeIsLimitedTo62Days_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("sent");
    QTest::newRow("62 days, both counted") << 62 << true;
    QTest::newRow("63 days") << 63 << false;
}

void TstDailySoldCurrencyProfit::rangeIsLimitedTo62Days()
{
    QFETCH(int, days);
    QFETCH(bool, sent);
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    page->controller()->setFromDate(QStringLiteral("2024-01-01"));
    // One is taken off because the first day is part of the range: 62 days means adding 61.
    // Setting the dates sends nothing by itself; the Show button does.
    page->controller()->setToDate(QDate(2024, 1, 1).addDays(days - 1).toString(Qt::ISODate));
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    if (sent) {
        // The first request came from opening the page, so a range that is sent makes two.
        QTRY_COMPARE(h.app->server.count("GET", api(kRecords)), 2);
        QCOMPARE(h.lastQuery(kSummary).queryItemValue("fromDate"), QStringLiteral("2024-01-01"));
    } else {
        QTRY_VERIFY(h.snacks().contains(QStringLiteral("Date range is limited to 62 days")));
        // Without the barrier the count could be read before a request that should not exist had
        // arrived. The cards of the opening load must stay when the range is refused.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(h.app->server.count("GET", api(kSummary)), 1);
        QCOMPARE(page->summaryCards()->rowCount(), 3);
    }
}

// An entry may name its currency under any of three keys, as a number or as text. Text has to be a
// whole number, so "7" matches and "7.0" does not and gives 0, while the number 7.9 is cut to 7
// and matches. The profit may be text with a separator: "1,250.5" is read as 1250.5.
void TstDailySoldCurrencyProfit::currencyEntriesAreMatchedById_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<double>("profit");
    QTest::newRow("currencyId") << QJsonObject{{"currencyId", 7}, {"profit", 2.5}} << 2.5;
    QTest::newRow("cry only") << QJsonObject{{"cry", 7}, {"profit", 2.5}} << 2.5;
    QTest::newRow("id only") << QJsonObject{{"id", 7}, {"profit", 2.5}} << 2.5;
    QTest::newRow("text 7") << QJsonObject{{"cry", "7"}, {"profit", "1,250.5"}} << 1250.5;
    QTest::newRow("text 7.0") << QJsonObject{{"cry", "7.0"}, {"profit", 2.5}} << 0.0;
    QTest::newRow("decimal 7.9 truncated") << QJsonObject{{"id", 7.9}, {"profit", 2.5}} << 2.5;
}

void TstDailySoldCurrencyProfit::currencyEntriesAreMatchedById()
{
    QFETCH(QJsonObject, entry);
    QFETCH(double, profit);
    // The function is static and takes a row as a variant map, so the matching is tested without
    // opening the page.
    const QVariantMap row{{QStringLiteral("currencies"), QVariantList{entry.toVariantMap()}}};
    QCOMPARE(DailySoldCurrencyProfitController::currencyProfit(row, 7), profit);
}

void TstDailySoldCurrencyProfit::currencyViewShowsOnlyCurrenciesWithProfit()
{
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    // Tab 1 is the view by currency; the page opens on the daily summary.
    showTab(page, 1);
    // No request: every load fills both views.
    QCOMPARE(h.app->server.count("GET", api(kRecords)), 1);
    QCOMPARE(page->currencyCards()->rowCount(), 2);
    const RecordCard first = page->currencyCards()->card(0);
    // The card's figure is the day's own total from the report, 30.
    QCOMPARE(first.amount, QStringLiteral("30"));
    QCOMPARE(first.amountLabel, QStringLiteral("Profit"));
    QCOMPARE(first.chips.size(), 2);
    // A chip writes the amount without its sign and leaves the direction to the tone: USD's 40 is
    // toned negative, and AED's -10 is written as 10 and toned positive. The footer and the print
    // keep the sign.
    QCOMPARE(first.chips.at(0).text, QStringLiteral("USD: 40"));
    QCOMPARE(first.chips.at(0).tone, CardTone::negative);
    QCOMPARE(first.chips.at(1).text, QStringLiteral("AED: 10"));
    QCOMPARE(first.chips.at(1).tone, CardTone::positive);
    const RecordCard second = page->currencyCards()->card(1);
    // The second day came without a total, so its figure is 0 although USD made 5. AED has no
    // entry that day and gets no chip.
    QCOMPARE(second.amount, QStringLiteral("0"));
    QCOMPARE(second.chips.size(), 1);
    // EUR sold nothing: no chip, no column, no footer entry.
    QCOMPARE(page->footer()->shownTexts(), (QStringList{"USD: 45", "AED: -10", "Total: 30"}));
    // The print takes the view on screen, so it has to be asked for after the tab has changed.
    QTest::mouseClick(page->action(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/reports/render-tabular")), 1);
    // The page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(h.lastPrint().value("columns").toArray(), (QJsonArray{"Date", "USD", "AED", "Profit"}));
    // A currency missing on a day is printed as "0", as AED on the second day. The last row holds
    // the sums: USD 40 + 5 = 45, AED -10, and 30 + 0 = 30 for the days' totals.
    QCOMPARE(printedRows({"Date", "USD", "AED", "Profit"}),
             (QJsonArray{QJsonArray{"2024-05-01", "40", "-10", "30"}, QJsonArray{"2024-05-02", "5", "0", "0"},
                         QJsonArray{"Total", "45", "-10", "30"}}));
}

// A day's profit no double holds whole is left out of the footer's sum, which
// is marked " *" with its note as the tool tip; the other sums are whole.
void TstDailySoldCurrencyProfit::unreadableProfitMarksItsTotal()
{
    // Just the second day's profit, 1e308, is out of reach. The profit total is then 100 from the
    // first day alone, while loss 4 + 6 = 10 and net 96 + 2 = 98 still count both days and carry
    // no mark.
    h.app->server.setRoute(
        "GET", api(kSummary),
        FakeReply::json(QJsonObject{
            {"dailySummary",
             QJsonArray{QJsonObject{{"date", "2024-05-01"}, {"totalProfit", 100}, {"totalLoss", 4}, {"netProfit", 96}},
                        QJsonObject{{"date", "2024-05-02"}, {"totalProfit", 1e308}, {"totalLoss", 6},
                                    {"netProfit", 2}}}}}));
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->footer()->shownTexts(), (QStringList{"Profit: 100 *", "Loss: 10", "Net P/L: 98"}));
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    QStringList tips;
    for (QLabel *label : page->footer()->findChildren<QLabel *>(QStringLiteral("plTotal"))) {
        // The label holds rich text, so the figure is looked for between its tags. Comparing the
        // collected tips with a list of one also proves that a single total is marked.
        if (label->text().contains(QStringLiteral(">100 *<")))
            tips << label->toolTip();
    }
    QCOMPARE(tips, QStringList{note});
}

void TstDailySoldCurrencyProfit::oneSummaryRowDrawsNoLine()
{
    h.app->server.setRoute("GET", api(kSummary), FakeReply::json(summaryBody(1)));
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->summaryCards()->rowCount(), 1);
    // A line needs two points. With one day the chart shows its dash in place of a line, though
    // the day still has its card.
    QVERIFY(page->chart()->dash()->isVisible());
}

void TstDailySoldCurrencyProfit::summaryPrintWritesTheServerDates()
{
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    // The cards show the chosen calendar's dates.
    QVERIFY(page->summaryCards()->card(0).title != QStringLiteral("2024-05-01"));
    // Printed from the daily summary, the view the page opens on, so no tab is chosen first.
    QTest::mouseClick(page->action(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/reports/render-tabular")), 1);
    // The page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(h.lastPrint().value("title").toString(), QStringLiteral("Daily Sold Currency Profit"));
    const QJsonArray rows = printedRows({"Date", "Profit", "Loss", "Net P/L"});
    // Three days and the row of totals. The dates are printed as the server sent them, whatever
    // calendar the cards use.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.first().toArray(), (QJsonArray{"2024-05-01", "100", "1,250.5", "-1,150.5"}));
    QCOMPARE(rows.last().toArray(), (QJsonArray{"Total", "303", "3,751.5", "-3,448.5"}));
}

void TstDailySoldCurrencyProfit::emptyViewPrintsOnlyTheTotals()
{
    h.app->server.setRoute("GET", api(kSummary), FakeReply::json(QJsonObject{{"dailySummary", QJsonArray{}}}));
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    // An answer with no days is a finished load, not an error: the list shows its empty text, and
    // printing still works and gives one row of zeros.
    QTRY_VERIFY(page->summaryList()->emptyLabel()->isVisible());
    QTest::mouseClick(page->action(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/reports/render-tabular")), 1);
    // The page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(printedRows({"Date", "Profit", "Loss", "Net P/L"}), (QJsonArray{QJsonArray{"Total", "0", "0", "0"}}));
}

void TstDailySoldCurrencyProfit::failedSoldSummaryLeavesTheCurrencyViewEmpty()
{
    h.app->server.setRoute("GET", api(kRecords), FakeReply::json(QJsonObject{{"message", "Sold report down"}}, 500));
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    // One failed report does not throw away the other: the controller keeps the server's message
    // while the three daily cards stay.
    QCOMPARE(page->controller()->error(), QStringLiteral("Sold report down"));
    QCOMPARE(page->summaryCards()->rowCount(), 3);
    showTab(page, 1);
    QTRY_VERIFY(page->currencyList()->emptyLabel()->isVisible());
    // The view by currency shows its empty text here and not the error, although its own report is
    // the one that failed.
    QVERIFY(!page->currencyList()->errorLabel()->isVisible());
    QCOMPARE(page->currencyCards()->rowCount(), 0);
}

// The export has the same limit as the load and counts both ends in the same way.
void TstDailySoldCurrencyProfit::exportSendsTheRange_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("sent");
    QTest::newRow("62 days") << 62 << true;
    QTest::newRow("63 days refused") << 63 << false;
}

void TstDailySoldCurrencyProfit::exportSendsTheRange()
{
    QFETCH(int, days);
    QFETCH(bool, sent);
    const QString path = QStringLiteral("/exports/profit-loss/daily-summary");
    h.app->server.setRoute("GET", api(path), FakeReply::raw("PK-bytes", 200, "application/octet-stream"));
    DailySoldCurrencyProfitPage *page = open();
    QVERIFY(page);
    page->controller()->setFromDate(QStringLiteral("2024-01-01"));
    page->controller()->setToDate(QDate(2024, 1, 1).addDays(days - 1).toString(Qt::ISODate));
    // Show is not clicked first: the export takes the dates as they are set now, not those of the
    // last load.
    QTest::mouseClick(page->action(QStringLiteral("export"))->button(), Qt::LeftButton);
    if (!sent) {
        QTRY_VERIFY(h.snacks().contains(QStringLiteral("Date range is limited to 62 days")));
        // A refused export must stop before the request. The barrier lets a stray one arrive
        // before the count, and no file may have been shared either.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(h.app->server.count("GET", api(path)), 0);
        QVERIFY(h.app->plugins.shareSheet->calls.isEmpty());
        return;
    }
    // Sharing is the last step that the fakes can see, so once it has happened the request and the
    // file name are both there to be read.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QUrlQuery q = h.lastQuery(path);
    QCOMPARE(PlReportsHarness::keysOf(q), (QStringList{"branchId", "format", "fromDate", "periodId", "toDate"}));
    QCOMPARE(q.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(q.queryItemValue("toDate"), QDate(2024, 1, 1).addDays(days - 1).toString(Qt::ISODate));
    // value(0) gives an empty string when no path was shared, so the name check below fails with a
    // message instead of reading past the end of the list.
    const QString file = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    // The number in the file name changes from run to run, so just its place and the ending are
    // checked.
    QVERIFY2(QRegularExpression(QStringLiteral("^daily_sold_pl_\\d+\\.xlsx$")).match(file).hasMatch(), qPrintable(file));
    QTRY_VERIFY(h.snacks().contains(AppLocalizations::of().dcExported()));
}

QTEST_MAIN(TstDailySoldCurrencyProfit)
#include "tst_daily_sold_currency_profit.moc"
