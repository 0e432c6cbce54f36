// The debtors summary through its route, with real widgets against the fake
// server: the query with and without dates, the currency headers, lines and
// totals, the count, print and export.

#include "debtors_harness.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_controller.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_page.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace {
const QString kSummary = QStringLiteral("/reports/debtors-creditors/summary");

// The balance is a parameter of its own and is not worked out from credit and debit, so a row can
// carry one that disagrees with them.
QJsonObject subsidiary(const char *name, double credit, double debit, double balance)
{
    return QJsonObject{{"ledgerName", name}, {"credit", credit}, {"debit", debit}, {"balance", balance}};
}

// Retail's balance of 99 is not its debit less its credit, 40 - 10 = 30, so a page that worked out
// line balances itself would be caught. The 1.23456 has more digits than the page shows.
QJsonArray twoCurrencies()
{
    return QJsonArray{
        QJsonObject{{"currencyId", 2}, {"currencySymbol", "USD"},
                    {"subsidiaries", QJsonArray{subsidiary("Retail", 10, 40, 99), subsidiary("Brokers", 5.5, 0, -5.5)}}},
        // No symbol and a currency the lookup does not know.
        QJsonObject{{"currencyId", 77}, {"currencySymbol", ""},
                    {"subsidiaries", QJsonArray{subsidiary("Others", 0, 1.23456, 1.23456)}}},
    };
}
} // namespace

class TstDebtorsSummaryPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    // The good reply has to be in place before a test opens the page, because opening already
    // sends a search. A test that needs another reply sets it over this one before its own open().
    void init()
    {
        h.reset();
        h.app->server.setRoute("GET", api(kSummary), FakeReply::json(twoCurrencies()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void searchSendsDatesOnlyWhenUsed_data();
    void searchSendsDatesOnlyWhenUsed();
    void readsGroupsLinesAndTotals();
    void printHasNoTotalsAndNoSigns();
    void exportLeavesUnusedDatesOut_data();
    void exportLeavesUnusedDatesOut();
    void failedSearchShowsTheMessage();

private:
    // Gives null when the page did not open, so callers check the result before they use it.
    DebtorsSummaryPage *open() { return h.open<DebtorsSummaryPage>(DebtorsRoutes::debtorsSummary); }
    // Turns "Use date" on in the filter sheet and presses its Show.
    void useDatesAndShow(DebtorsSummaryPage *page, bool show = true)
    {
        BottomSheet *sheet = page->frame()->toolbar()->openSheet();
        // A failed check returns from this helper only; the calling test runs on with the failure
        // recorded.
        QVERIFY(sheet);
        auto *from = sheet->findChild<SystemDateField *>(QStringLiteral("debtorsFromDateField"));
        QVERIFY(from);
        // Off, the dates keep their values.
        QCOMPARE(from->value(), QStringLiteral("2024-04-10"));
        auto *tile = sheet->findChild<SystemSwitchTile *>(QStringLiteral("debtorsUseDateField"));
        QTest::mouseClick(tile->toggle(), Qt::LeftButton);
        // With show false the switch is on but no search is asked for, which lets the export test
        // see whether the export reads the filter as it stands.
        if (show)
            QTest::mouseClick(page->frame()->toolbar()->sheetShowButton()->button(), Qt::LeftButton);
    }

    DebtorsHarness h;
};

void TstDebtorsSummaryPage::searchSendsDatesOnlyWhenUsed_data()
{
    QTest::addColumn<bool>("useDates");
    QTest::addColumn<QString>("fromDate");
    QTest::addColumn<QString>("toDate");
    // Empty here means sent with an empty value, not left out; the test checks the two apart.
    QTest::newRow("without dates") << false << "" << "";
    QTest::newRow("with dates") << true << "2024-04-10" << "2024-05-10";
}

void TstDebtorsSummaryPage::searchSendsDatesOnlyWhenUsed()
{
    QFETCH(bool, useDates);
    QFETCH(QString, fromDate);
    QFETCH(QString, toDate);
    DebtorsSummaryPage *page = open();
    QVERIFY(page);
    if (useDates) {
        useDatesAndShow(page);
        // Opening sends the first query and Show the second. Without waiting for 2, lastQuery
        // could still return the query without dates.
        QTRY_COMPARE(h.app->server.count("GET", api(kSummary)), 2);
    }
    const QUrlQuery q = h.lastQuery(kSummary);
    QCOMPARE(q.queryItemValue("branchId"), QStringLiteral("3"));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("1"));
    // queryItemValue gives an empty string for a missing parameter too, so this check alone proves
    // that fromDate is sent when dates are off.
    QVERIFY(q.hasQueryItem("fromDate"));
    QCOMPARE(q.queryItemValue("fromDate"), fromDate);
    QCOMPARE(q.queryItemValue("toDate"), toDate);
    QCOMPARE(q.queryItemValue("byGroup"), QStringLiteral("0"));
}

// The cards are read without waiting, so this relies on open() returning with the first search
// already shown.
void TstDebtorsSummaryPage::readsGroupsLinesAndTotals()
{
    DebtorsSummaryPage *page = open();
    QVERIFY(page);
    // USD header, 2 lines, total; id-labelled header, 1 line, total.
    QCOMPARE(page->cards()->rowCount(), 7);
    QCOMPARE(page->cardAt(0).kind, RecordCard::Kind::header);
    QCOMPARE(page->cardAt(0).title, QStringLiteral("USD"));
    QCOMPARE(page->cardAt(4).title, QStringLiteral("77"));
    const RecordCard retail = page->cardAt(1);
    QCOMPARE(retail.title, QStringLiteral("Retail"));
    QCOMPARE(retail.lines.at(0).value, QStringLiteral("10"));
    QCOMPARE(retail.lines.at(1).value, QStringLiteral("40"));
    // The server's own line balance is shown as it came.
    QCOMPARE(retail.lines.at(2).value, QStringLiteral("99"));
    const RecordCard total = page->cardAt(3);
    QCOMPARE(total.title, QStringLiteral("USD \u00B7 Total"));
    // Credit is 10 + 5.5 = 15.5 and debit 40 + 0 = 40, so the balance below is 40 - 15.5 = 24.5.
    // Adding up the balances as sent would give 99 - 5.5 = 93.5.
    QCOMPARE(total.lines.at(0).value, QStringLiteral("15.5"));
    QCOMPARE(total.lines.at(1).value, QStringLiteral("40"));
    // Debit minus credit of the lines, not the sum of their balances.
    QCOMPARE(total.lines.at(2).value, QStringLiteral("24.5"));
    // A balance above zero, where debit exceeds credit, takes the negative tone.
    QCOMPARE(total.lines.at(2).tone, CardTone::negative);
    // An unknown currency has 2 digits.
    QCOMPARE(page->cardAt(5).lines.at(1).value, QStringLiteral("1.23"));
    // The count counts lines over all currencies.
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: 3"));
    QCOMPARE(page->frame()->toolbar()->summary(), QStringLiteral("Account groups"));
}

// The currency, a header card on the page, becomes the first cell of each printed line. Brokers'
// balance arrives as -5.5 and prints as 5.5.
void TstDebtorsSummaryPage::printHasNoTotalsAndNoSigns()
{
    DebtorsSummaryPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->chip(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QCOMPARE(h.sharedLines(), (QStringList{"Debtors & Creditors Summary",
                                           "Currency\tGroup name\tCreditor\tDebtor\tBalance",
                                           "USD\tRetail\t10\t40\t99", "USD\tBrokers\t5.5\t0\t5.5",
                                           "77\tOthers\t0\t1.23\t1.23"}));
}

void TstDebtorsSummaryPage::exportLeavesUnusedDatesOut_data()
{
    QTest::addColumn<bool>("useDates");
    QTest::newRow("without dates") << false;
    QTest::newRow("with dates") << true;
}

void TstDebtorsSummaryPage::exportLeavesUnusedDatesOut()
{
    QFETCH(bool, useDates);
    const QString exportPath = QStringLiteral("/exports/debtors-creditors/summary");
    // The export has a path of its own, so the reply from init() does not answer it.
    h.app->server.setRoute("GET", api(exportPath), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    DebtorsSummaryPage *page = open();
    QVERIFY(page);
    if (useDates) {
        useDatesAndShow(page, false);
        // Show was not pressed, so the sheet is closed here before the page's own chip is clicked.
        sheet_test::closeAll();
    }
    QTest::mouseClick(page->chip(QStringLiteral("export"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QUrlQuery q = h.lastQuery(exportPath);
    // Unlike the search, which sends an empty fromDate, the export must drop both parameters when
    // dates are off.
    QCOMPARE(q.hasQueryItem("fromDate"), useDates);
    QCOMPARE(q.hasQueryItem("toDate"), useDates);
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("1"));
    QCOMPARE(q.queryItemValue("groupId"), QStringLiteral("0"));
    QCOMPARE(q.queryItemValue("byGroup"), QStringLiteral("0"));
    QCOMPARE(q.queryItemValue("format"), QStringLiteral("0"));
}

void TstDebtorsSummaryPage::failedSearchShowsTheMessage()
{
    // Set before open(), as the first search is the one that has to fail. The body holds no
    // message, so the test asks only that the label has some text.
    h.app->server.setRoute("GET", api(kSummary), FakeReply::json(QJsonObject{}, 500));
    DebtorsSummaryPage *page = open();
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->errorLabel()->isVisible());
    QVERIFY(!page->listArea()->errorLabel()->text().isEmpty());
    QCOMPARE(page->cards()->rowCount(), 0);
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: 0"));
}

// The class is declared in a .cpp file, so the moc output has to be included below it for its
// slots to be found.
QTEST_MAIN(TstDebtorsSummaryPage)
#include "tst_debtors_summary_page.moc"
