// The forex summary through its route, with real widgets against the fake
// server: the load and the export, the previous-balance switch and the
// perspective (shown only), the bodies read, and the prints' columns.

#include "pl_harness.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_details_sheet.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_controller.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_page.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Checks how the forex summary turns one list of currency rows into cards, footer totals, exports
// and prints. The rows are loaded once; the perspective and the previous-balance switch then
// rework what is shown on the client, and several cases prove this by finding still only one
// trades request at the end. The perspective reaches the server only with the export, as
// "groupBy", and shapes the columns of the print. As in the neighbouring tests, a single harness
// is shared and reset before each case, and a different body must be routed before the page is
// opened.
const QString kTrades = QStringLiteral("/reports/trades");
const QString kExport = QStringLiteral("/exports/trades");

// In the USD row the base buys are 3500 and the base sells 5700, a difference of -2200. The sells
// are sent as the text "5,700", so the reading of grouped text is covered too. The AED row has no
// base sums, so the footer figures come from USD alone.
QJsonArray rows()
{
    return QJsonArray{
        QJsonObject{{"currencySymbol", "USD"}, {"totalBuy", 50}, {"totalSell", 80}, {"totalBaseBuy", 3500},
                    {"totalBaseSell", "5,700"}, {"buyAvgRate", 70}, {"sellAvgRate", 71.25}, {"oldBalance", 40},
                    {"oldAvgRate", 69}, {"balance", 10}},
        // No base sums.
        QJsonObject{{"currencySymbol", "AED"}, {"totalBuy", 5}, {"totalSell", 1}, {"balance", 4}},
    };
}
} // namespace

class TstForexTransactionsSummary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init()
    {
        h.reset();
        // The default body is the bare list; the form wrapped under "rows" has a case of its own.
        h.app->server.setRoute("GET", api(kTrades), FakeReply::json(rows()));
        h.app->server.setRoute("GET", api(kExport), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void loadSendsNoPerspective();
    void exportSendsThePerspective();
    void ignoringThePreviousBalance();
    void rowWithoutBaseSumsHasNoDifference();
    void switchingPerspectiveSwapsTheLines();
    void unreadableBaseSumMarksItsTotals();
    void bodyIsReadWrappedOrBare_data();
    void bodyIsReadWrappedOrBare();
    void printsPostEveryColumn_data();
    void printsPostEveryColumn();
    void tapOpensTheDetails();

private:
    ForexTransactionsSummaryPage *open()
    {
        return h.open<ForexTransactionsSummaryPage>(ProfitLossRoutes::forexSummary);
    }
    // Index 0 shows the currencies against the base, index 1 the base against the currencies. The
    // function is void because QVERIFY returns without a value.
    void pickPerspective(ForexTransactionsSummaryPage *page, int index)
    {
        BottomSheet *sheet = page->frame()->toolbar()->openSheet();
        QVERIFY(sheet);
        auto *choice = sheet->findChild<OpsChoiceBar *>(QStringLiteral("forexPerspectiveChoice"));
        QVERIFY(choice);
        QTest::mouseClick(choice->chips().at(index), Qt::LeftButton);
        // The sheet is closed without pressing Show: the choice takes effect at once and must not
        // cause a load. Closing it also clears the way for the clicks on the page that follow.
        sheet_test::closeAll();
    }

    PlReportsHarness h;
};

void TstForexTransactionsSummary::loadSendsNoPerspective()
{
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    const QUrlQuery q = h.lastQuery(kTrades);
    // Comparing the full key list proves that neither the perspective nor the previous-balance
    // switch goes out with the load.
    QCOMPARE(PlReportsHarness::keysOf(q), (QStringList{"branchId", "fromDate", "periodId", "toDate"}));
    QCOMPARE(q.queryItemValue("fromDate"), PlReportsHarness::today(30));
    QCOMPARE(page->cards()->rowCount(), 2);
}

void TstForexTransactionsSummary::exportSendsThePerspective()
{
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    pickPerspective(page, 1);
    QTest::mouseClick(page->action(QStringLiteral("export"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QUrlQuery e = h.lastQuery(kExport);
    // The index is not sent as it stands: chip 1 goes out as "groupBy" 2.
    QCOMPARE(e.queryItemValue("groupBy"), QStringLiteral("2"));
    QCOMPARE(e.queryItemValue("format"), QStringLiteral("0"));
    QVERIFY(!e.hasQueryItem("ignorePrevBalance"));
}

void TstForexTransactionsSummary::ignoringThePreviousBalance()
{
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    // Taken before the switch is touched, to be compared with the footer afterwards.
    const QStringList footer = page->footer()->shownTexts();
    QCOMPARE(page->cards()->card(0).amount, QStringLiteral("10"));
    page->ignoreBox()->click();
    QVERIFY(page->controller()->ignorePrevBalance());
    const QVariantMap shown = page->controller()->displayRows()->rowAt(0);
    // The old balance is taken off the balance, 10 - 40 = -30, which is also what the period
    // itself gives, 50 bought - 80 sold.
    QCOMPARE(shown.value("balance").toDouble(), -30.0);
    // The old balance and its rate are cleared together with the subtraction, so the row does not
    // show a previous balance that its balance no longer contains.
    QCOMPARE(shown.value("oldBalance").toDouble(), 0.0);
    QCOMPARE(shown.value("oldAvgRate").toDouble(), 0.0);
    // The card shows the size without the sign, so -30 reads "30". The controller's row can be
    // read at once, while the card is given time to follow.
    QTRY_COMPARE(page->cards()->card(0).amount, QStringLiteral("30"));
    QCOMPARE(page->cards()->card(0).amountTone, CardTone::positive);
    // The stored row is kept; the footer sums only base values.
    QCOMPARE(page->controller()->rows().at(0).value("balance").toInt(), 10);
    QCOMPARE(page->footer()->shownTexts(), footer);
    QVERIFY(h.app->requestBarrier());
    // Still the single load made by open(): the switch is worked out from the rows already held.
    QCOMPARE(h.app->server.count("GET", api(kTrades)), 1);
}

void TstForexTransactionsSummary::rowWithoutBaseSumsHasNoDifference()
{
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    const QVariantMap shown = page->controller()->displayRows()->rowAt(1);
    QCOMPARE(shown.value("baseDiff").toDouble(), 0.0);
    QCOMPARE(shown.value("baseBalanceFlip").toDouble(), 0.0);
    const QVariantMap first = page->controller()->displayRows()->rowAt(0);
    // Base buys less base sells, 3500 - 5700 = -2200; the flipped figure is the same with its sign
    // turned, as the base side of the trade sees it.
    QCOMPARE(first.value("baseDiff").toDouble(), -2200.0);
    QCOMPARE(first.value("baseBalanceFlip").toDouble(), 2200.0);
}

void TstForexTransactionsSummary::switchingPerspectiveSwapsTheLines()
{
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    RecordCard card = page->cards()->card(0);
    QCOMPARE(card.title, QStringLiteral("USD"));
    // Each line pairs the currency amount with its base value. No branch symbol comes with this
    // body, and the base is labelled "BASE".
    QCOMPARE(card.lines.at(0).value, QStringLiteral("50 \u00B7 3,500 BASE"));
    QCOMPARE(card.lines.at(0).tone, CardTone::positive);
    QCOMPARE(card.lines.at(1).value, QStringLiteral("80 \u00B7 5,700 BASE"));
    // The AED row adds nothing here. The balance is 5,700 - 3,500 = 2,200.
    QCOMPARE(page->footer()->shownTexts(),
             (QStringList{"Buy (base): 3,500", "Sell (base): 5,700", "Balance (period): 2,200"}));
    pickPerspective(page, 1);
    // The title turns from the currency to the base, so waiting for it makes sure the card read
    // next is the rebuilt one.
    QTRY_COMPARE(page->cards()->card(0).title, QStringLiteral("BASE"));
    card = page->cards()->card(0);
    QCOMPARE(card.subtitle, QStringLiteral("Against: USD"));
    // The green line holds the base value of the sells.
    QCOMPARE(card.lines.at(0).value, QStringLiteral("5,700 BASE \u00B7 80 USD"));
    QCOMPARE(card.lines.at(0).tone, CardTone::positive);
    QCOMPARE(card.lines.at(1).value, QStringLiteral("3,500 BASE \u00B7 50 USD"));
    // This is the flipped base balance, no longer the currency balance of 10.
    QCOMPARE(card.amount, QStringLiteral("2,200"));
    // Seen from the base, selling a currency is buying base, so the two sums trade places and the
    // balance stays 2,200.
    QCOMPARE(page->footer()->shownTexts(),
             (QStringList{"Buy (BASE): 5,700", "Sell (BASE): 3,500", "Balance (BASE): 2,200"}));
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("GET", api(kTrades)), 1);
}

// A base sum no double holds whole is left out of the footer's totals it
// belongs to, each marked " *" with its note as the tool tip.
void TstForexTransactionsSummary::unreadableBaseSumMarksItsTotals()
{
    QJsonArray answer = rows();
    // Only the buy side is unreadable; the sell side of the same row is a plain 10, which shows
    // how far one bad figure reaches.
    answer.replace(1, QJsonObject{{"currencySymbol", "AED"}, {"totalBuy", 5}, {"totalSell", 1},
                                  {"totalBaseBuy", 1e308}, {"totalBaseSell", 10}, {"balance", 4}});
    h.app->server.setRoute("GET", api(kTrades), FakeReply::json(answer));
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    // The sell total takes the AED row in, 5,700 + 10 = 5,710. The balance drops that row
    // completely and stays 2,200: adding its 10 without the matching buy would give a false 2,210.
    QCOMPARE(page->footer()->shownTexts(),
             (QStringList{"Buy (base): 3,500 *", "Sell (base): 5,710", "Balance (period): 2,200 *"}));
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    QStringList tips;
    for (QLabel *label : page->footer()->findChildren<QLabel *>(QStringLiteral("plTotal")))
        tips << label->toolTip();
    // The sell total has nothing left out and so no tip. The one bad figure is reported under both
    // totals it would have entered.
    QCOMPARE(tips, (QStringList{note, QString(), note}));
}

void TstForexTransactionsSummary::bodyIsReadWrappedOrBare_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("under rows") << true;
    QTest::newRow("bare list") << false;
}

void TstForexTransactionsSummary::bodyIsReadWrappedOrBare()
{
    QFETCH(bool, wrapped);
    const QJsonArray list = rows();
    // Both forms hold the same list, so the checks below need not know which one was sent. "total"
    // is there as a further key beside the rows.
    h.app->server.setRoute("GET", api(kTrades),
                           wrapped ? FakeReply::json(QJsonObject{{"rows", list}, {"total", 2}}) : FakeReply::json(list));
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->rows().size(), 2);
    QCOMPARE(page->cards()->card(1).title, QStringLiteral("AED"));
}

// The column count depends on the perspective and not on the rows, so an empty report still
// expects the full 12.
void TstForexTransactionsSummary::printsPostEveryColumn_data()
{
    QTest::addColumn<int>("perspective");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("columns");
    QTest::newRow("currencies vs base") << 0 << false << 12;
    QTest::newRow("base vs currencies") << 1 << false << 10;
    QTest::newRow("no rows: the totals alone") << 0 << true << 12;
}

void TstForexTransactionsSummary::printsPostEveryColumn()
{
    QFETCH(int, perspective);
    QFETCH(bool, empty);
    QFETCH(int, columns);
    // Replaced before open(), because opening the page is what loads the rows.
    if (empty)
        h.app->server.setRoute("GET", api(kTrades), FakeReply::json(QJsonArray{}));
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    if (perspective == 1)
        pickPerspective(page, 1);
    QTest::mouseClick(page->action(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("POST", api("/reports/render-tabular")), 1);
    // The page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QJsonObject print = h.lastPrint();
    QCOMPARE(print.value("title").toString(), QStringLiteral("Forex Summary"));
    const QJsonArray titles = print.value("columns").toArray();
    QCOMPARE(titles.size(), columns);
    const QJsonArray printed = print.value("rows").toArray();
    // Two currencies and the totals row make 3; an empty report still prints its totals row, which
    // makes 1.
    QCOMPARE(printed.size(), empty ? 1 : 3);
    // A printed row is an object keyed by column title, where two equal titles would overwrite
    // each other. Repeated titles are therefore numbered, as in "Avg rate (2)", and a row that
    // lost a column would come out smaller than the column count.
    for (const QJsonValue &row : printed)
        QCOMPARE(row.toObject().size(), columns);
    const QJsonObject totals = printed.last().toObject();
    if (perspective == 0) {
        QCOMPARE(titles.at(6).toString(), QStringLiteral("Avg rate (2)"));
        QCOMPARE(titles.at(8).toString(), QStringLiteral("Against (BASE) (2)"));
        QCOMPARE(totals.value("Currency").toString(), QStringLiteral("Total"));
        // The empty case has no currency row and no sum worth comparing; there the first row is
        // the totals row itself.
        if (!empty) {
            QCOMPARE(printed.first().toObject().value("Avg rate (3)").toDouble(), 71.25);
            // Only USD carries base sells, so the total equals its 5,700.
            QCOMPARE(totals.value("Against (BASE) (2)").toDouble(), 5700.0);
        }
    } else {
        QCOMPARE(titles.at(3).toString(), QStringLiteral("Against (2)"));
        QCOMPARE(titles.at(6).toString(), QStringLiteral("Against (3)"));
        QCOMPARE(totals.value("Against").toString(), QStringLiteral("Total"));
        // In this perspective the third "Against" column holds the amount bought in the currency,
        // 50 for USD, in line with the swapped card lines.
        QCOMPARE(printed.first().toObject().value("Against (3)").toDouble(), 50.0);
    }
}

void TstForexTransactionsSummary::tapOpensTheDetails()
{
    ForexTransactionsSummaryPage *page = open();
    QVERIFY(page);
    sheet_test::tapRow(page->listArea(), 0);
    // The sheet is awaited by its type; its title must then name the currency of the tapped row.
    auto *sheet = sheet_test::waitFor<ForexDetailsSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Currency details \u00B7 USD"));
}

QTEST_MAIN(TstForexTransactionsSummary)
#include "tst_forex_transactions_summary.moc"
