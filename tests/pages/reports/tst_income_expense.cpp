// The income and expense report opened through its route against the fake
// server: the two requests in turn, month steps, filters, selection keys,
// the statement, failures of either request, exports and prints per tab.

#include "reports_harness.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/pages/reports/income_expense/income_expense_controller.h"
#include "presentation/pages/reports/income_expense/income_expense_page.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The summary and the details are set up and counted apart, although one path begins with the
// other; the tests depend on that to check the order of the two requests.
const QString kSummary = api(QStringLiteral("/reports/income-expenses"));
const QString kDetails = api(QStringLiteral("/reports/income-expenses/details"));
const QString kPrint = api(QStringLiteral("/reports/render-tabular"));

// Builds one summary item. All items share the same amounts, so each total is a multiple: debit
// 100 as a number, credit "-40" as a text with a sign. The two keys beginning with "defult" are
// spelled as the answer carries them.
QJsonObject item(int account, const QString &name, const QJsonValue &rate)
{
    QJsonObject out{{"detailName", name},   {"accountNumber", "N" + QString::number(account)},
                    {"currencySymbol", "USD"}, {"debit", 100},  {"credit", "-40"},
                    {"defultdebit", 100},   {"defultcredit", 40}};
    // Account 0 leaves accountId out, which makes an item that cannot be chosen. Its accountNumber
    // is still there, as "N0".
    if (account)
        out.insert("accountId", account);
    // An undefined rate leaves the key out, while a rate of 0 is sent; the items cover both.
    if (!rate.isUndefined())
        out.insert("rate", rate);
    return out;
}

// Three USD items and one in EUR. The first group names its currency under "currency_name" and the
// second under "currencyName", so both spellings have to be read. The items give four rows in all,
// with Rent at rate 1, Power at 0, Loose with neither rate nor account, and Fees at 1.1.
QJsonObject summaryBody()
{
    return QJsonObject{{"currencySummaries",
                        QJsonArray{QJsonObject{{"currency_name", "USD"},
                                               {"items", QJsonArray{item(1401, "Rent", 1), item(1402, "Power", 0),
                                                                    item(0, "Loose", QJsonValue::Undefined)}}},
                                   QJsonObject{{"currencyName", "EUR"},
                                               {"items", QJsonArray{item(1500, "Fees", 1.1)}}}}}};
}

// Two rows that differ on purpose: Rent has an id, an account number, a date and a type with a
// name (2), while Power has none of the first three and a type shown as a number (13). The keys,
// the subtitles and the printed cells are tested on this difference.
QJsonArray detailsBody()
{
    return QJsonArray{QJsonObject{{"id", 55}, {"accountId", 1401}, {"accountName", "Rent"}, {"regType", 2},
                                  {"accountNumber", "1401"}, {"debit", 10}, {"currencySymbol", "USD"},
                                  {"date", "2025-03-04"}, {"time", "10:00"}},
                      QJsonObject{{"accountId", 1402}, {"accountName", "Power"}, {"regType", 13}, {"credit", 5},
                                  {"currencySymbol", "USD"}, {"description", "Bill"}}};
}
} // namespace

// The page sends two requests for each load, the summary and then the details. The tests therefore
// wait on the details count to know that a load went all the way, and use waitIdle() before they
// read the result.
class TstIncomeExpense : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init();
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void summaryThenDetailsWithTheMonth();
    void monthSteps_data();
    void monthSteps();
    void rangeOffAndCurrencyWithoutChoice();
    void cardsReadTheAnswers();
    void unreadableItemIsLeftOutOfItsTotal();
    void selectionKeys_data();
    void selectionKeys();
    void statementRights_data();
    void statementRights();
    void manualRatesOpenWithoutArguments();
    void failures_data();
    void failures();
    void exportFollowsTheTab_data();
    void exportFollowsTheTab();
    void printFollowsTheTab_data();
    void printFollowsTheTab();
    void everyChipAndKey_data();
    void everyChipAndKey();

private:
    int rowTitled(const QString &title) const;
    void chooseTab(int tab);

    // Shared by all tests of the class and set up anew by init(), so requests, routes and answers
    // do not carry over from one test to the next.
    ReportPageHarness<IncomeExpensePage> h{ReportsRoutes::incomeExpense};
};

// Runs before each test and each data row. A test that needs another answer replaces the route
// after this and before it opens the page.
void TstIncomeExpense::init()
{
    h.reset();
    h.setCurrencies({{1, "USD"}, {3, "EUR"}});
    FakeServer &s = h.app->server;
    s.setRoute("GET", kSummary, FakeReply::json(summaryBody()));
    s.setRoute("GET", kDetails, FakeReply::json(detailsBody()));
    // The wildcard answers both the summary export and the details export; the tests tell them
    // apart by the path that was requested.
    s.setRoute("GET", api(QStringLiteral("/exports/*")), FakeReply::raw("PK\x03\x04", 200, "application/octet-stream"));
    s.setRoute("POST", kPrint, FakeReply::raw("<html><body>table</body></html>", 200, "text/html"));
}

// Finds a card by its title and gives -1 if there is none. The summary's cards include a heading
// and a total for a currency besides the items, so an item's row is not its place in the answer.
// With equal titles the first one wins.
int TstIncomeExpense::rowTitled(const QString &title) const
{
    for (int row = 0; row < h.page()->cards()->rowCount(); ++row) {
        if (h.page()->cards()->card(row).title == title)
            return row;
    }
    return -1;
}

// Switches the tab by a click on its chip, as a user would. A failing QCOMPARE returns from this
// helper only: the failure is recorded, but the calling test runs on.
void TstIncomeExpense::chooseTab(int tab)
{
    QTest::mouseClick(h.page()->tabBar()->chips().at(tab), Qt::LeftButton);
    QCOMPARE(h.controller()->tabIndex(), tab);
}

// Checks the order of the two requests, their shared query, and that each press on a type chip
// loads again.
void TstIncomeExpense::summaryThenDetailsWithTheMonth()
{
    // The details wait for the summary's answer.
    FakeHold held = h.app->server.hold("GET", kSummary);
    // The route is opened directly, because the load cannot finish while the summary's answer is
    // held back.
    QVERIFY(Router::instance().offAllNamed(ReportsRoutes::incomeExpense));
    QTRY_COMPARE(held.caught(), 1);
    // Were the two requests sent together, the details would already be counted here.
    QCOMPARE(h.app->server.count("GET", kDetails), 0);
    held.release();
    QTRY_COMPARE(h.app->server.count("GET", kDetails), 1);
    QVERIFY(h.waitIdle());
    const QDate today = RegisterController::today();
    const QUrlQuery q = h.app->server.requests("GET", kSummary).first().query;
    QCOMPARE(q.queryItemValue("branchId"), QString::number(ServerConnection::brid()));
    // The default range runs from the first of the month up to today, not to the month's end. On
    // 17 May it is 1 May to 17 May.
    QCOMPARE(q.queryItemValue("fromDate"), CalendarPrefs::toApiDate(QDate(today.year(), today.month(), 1)));
    QCOMPARE(q.queryItemValue("toDate"), CalendarPrefs::toApiDate(today));
    QCOMPARE(q.queryItemValue("reportType"), QStringLiteral("expense"));
    // Neither currency nor period is part of the default query; both keys are absent, not empty.
    QVERIFY(!q.hasQueryItem("currencyId"));
    QVERIFY(!q.hasQueryItem("periodId"));
    // The whole query is compared, so the details are sure to cover the same branch, dates and
    // type as the summary.
    QCOMPARE(h.app->server.requests("GET", kDetails).first().query.query(), q.query());

    // The other type, then the same type again: each loads.
    QTest::mouseClick(h.page()->typeBar()->chips().at(1), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("GET", kDetails), 2);
    QVERIFY(h.waitIdle());
    QCOMPARE(h.app->server.requests("GET", kSummary).last().query.queryItemValue("reportType"),
             QStringLiteral("income"));
    // This chip is already the chosen one. The press still loads, which takes the count from 2 to
    // 3.
    QTest::mouseClick(h.page()->typeBar()->chips().at(1), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("GET", kDetails), 3);
    QVERIFY(h.waitIdle());
}

// "from" is the start date before the step, "delta" the direction, and the last two columns are
// the first and the last day of the month that must be asked for.
void TstIncomeExpense::monthSteps_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    const QDate today = RegisterController::today();
    const QDate thisMonth(today.year(), today.month(), 1);
    // The step goes by whole months, so a day that February does not have causes no trouble: 31
    // March 2024 gives 1 to 29 February, and the same day in 2025 ends on the 28th.
    QTest::newRow("31 March back to a leap February") << "2024-03-31" << -1 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("31 March back to February") << "2025-03-31" << -1 << QDate(2025, 2, 1) << QDate(2025, 2, 28);
    QTest::newRow("January back to December") << "2025-01-20" << -1 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("December on to January") << "2024-12-05" << 1 << QDate(2025, 1, 1) << QDate(2025, 1, 31);
    // A date that cannot be read counts as the current month. The end is found as the day before
    // the first of the month after: in May the step leads to 1 June, and 1 July less one day gives
    // 30 June.
    QTest::newRow("unreadable steps from this month") << "soon" << 1 << thisMonth.addMonths(1)
                                                      << thisMonth.addMonths(2).addDays(-1);
}

// Sets a start date, presses the button for the previous or the next month, and checks that the
// new query covers the whole target month.
void TstIncomeExpense::monthSteps()
{
    QFETCH(QString, from);
    QFETCH(int, delta);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QVERIFY(h.open());
    // Switched off first, so that the check further down shows the step switching the range on
    // again. Without the range the query would carry empty dates.
    h.controller()->setUseDateRange(false);
    h.controller()->setFromDate(from);
    QTest::mouseClick(delta < 0 ? h.page()->previousMonthButton() : h.page()->nextMonthButton(), Qt::LeftButton);
    // The setters above do not load by themselves; the second load is the one from the button.
    QTRY_COMPARE(h.app->server.count("GET", kDetails), 2);
    QVERIFY(h.waitIdle());
    QVERIFY(h.controller()->useDateRange());
    const QUrlQuery q = h.app->server.requests("GET", kSummary).last().query;
    QCOMPARE(q.queryItemValue("fromDate"), start.toString(Qt::ISODate));
    QCOMPARE(q.queryItemValue("toDate"), end.toString(Qt::ISODate));
}

// Switches the date range off and the currency filter on without picking a currency. Unlike an
// empty currency choice in some filters, this is not refused: the load goes out without the
// currency.
void TstIncomeExpense::rangeOffAndCurrencyWithoutChoice()
{
    QVERIFY(h.open());
    QWidget *sheet = h.openFilterSheet();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->findChild<SystemSwitchTile *>(QStringLiteral("ieUseDateRange"))->toggle(), Qt::LeftButton);
    QTest::mouseClick(sheet->findChild<SystemSwitchTile *>(QStringLiteral("ieUseCurrency"))->toggle(), Qt::LeftButton);
    // The switches alone send nothing. The new filters count from the press on Show.
    QCOMPARE(h.app->server.count("GET", kSummary), 1);
    h.pressSheetShow();
    QTRY_COMPARE(h.app->server.count("GET", kDetails), 2);
    QVERIFY(h.waitIdle());
    const QUrlQuery q = h.app->server.requests("GET", kSummary).last().query;
    // An absent key also reads as an empty text, so presence and value are checked one by one.
    // Without a range both dates are sent empty, whereas an unchosen currency is left out.
    QVERIFY(q.hasQueryItem("fromDate"));
    QCOMPARE(q.queryItemValue("fromDate"), QString());
    QVERIFY(q.hasQueryItem("toDate"));
    QCOMPARE(q.queryItemValue("toDate"), QString());
    QVERIFY(!q.hasQueryItem("currencyId"));
    // Without dates and without a currency the summary names the report type only.
    QCOMPARE(h.controller()->filterSummary(), AppLocalizations::of().bkExpense());
}

// Checks what the page makes of the two answers: counts, signed totals, the lines of a card, the
// total card of a currency, and the details tab with its own rows and totals.
void TstIncomeExpense::cardsReadTheAnswers()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    IncomeExpenseController *c = h.controller();
    QCOMPARE(c->summaries().size(), qsizetype(2));
    // Counts the items, 3 in USD and 1 in EUR. The heading and total cards add rows to the list
    // but not to this number.
    QCOMPARE(c->rowCount(), 4);
    QCOMPARE(h.page()->frame()->countLabel()->text(), t.sysCount() + QStringLiteral(": 4"));
    // Signed sums: 100 x 4 debit, -40 x 4 credit.
    QCOMPARE(c->total(QStringLiteral("debit")).value(), 400.0);
    // The texts "-40" are read as numbers and keep their sign in the controller's sum.
    QCOMPARE(c->total(QStringLiteral("credit")).value(), -160.0);
    // The list starts with the heading of the first currency, so the first item does not stand at
    // row 0.
    QCOMPARE(h.page()->cards()->card(0).title, t.homeCurrency() + QStringLiteral(": USD"));
    // Gathers the labels of a card, so that a line can be looked for by its label wherever it
    // stands.
    const auto labels = [](const RecordCard &card) {
        QStringList out;
        for (const RecordCardLine &line : card.lines)
            out << line.label;
        return out;
    };
    // A rate of 0 hides its line.
    QVERIFY(labels(h.page()->cards()->card(rowTitled("Rent"))).contains(t.homeRate()));
    QVERIFY(!labels(h.page()->cards()->card(rowTitled("Power"))).contains(t.homeRate()));
    const int total = rowTitled(t.rptTotalLabel() + QStringLiteral(" \u2014 USD"));
    QVERIFY(total >= 0);
    // The second line of the total card is the credit of USD alone: 3 x 40 = 120. It is shown
    // without the sign that the controller's -160 keeps.
    QCOMPARE(h.page()->cards()->card(total).lines.at(1).value, QStringLiteral("120"));
    QVERIFY(h.page()->footer());

    chooseTab(IncomeExpenseController::detailsTab);
    QCOMPARE(c->rowCount(), 2);
    // Type 2 has a name, and the account number follows it. Type 13 is shown by its number, and
    // with no account number in the row nothing follows.
    QCOMPARE(h.page()->cards()->card(0).subtitle, t.drTypeCashSale() + QStringLiteral(" \u00B7 1401"));
    QCOMPARE(h.page()->cards()->card(1).subtitle, QStringLiteral("#13"));
    // Only the second details row has a credit; the row without one adds nothing.
    QCOMPARE(c->detailsTotal(QStringLiteral("credit")).value(), 5.0);
}

// An item's debit no double holds whole: its currency's total and the
// footer's add up the others, marked, never the dash for the whole.
void TstIncomeExpense::unreadableItemIsLeftOutOfItsTotal()
{
    const AppLocalizations &t = AppLocalizations::of();
    // Starts as an ordinary item and gets only its debit replaced, so its credit of 40 still
    // counts.
    QJsonObject power = item(1402, "Power", 0);
    power.insert("debit", 1e308);
    const QJsonObject body{{"currencySummaries",
                            QJsonArray{QJsonObject{{"currencyName", "USD"},
                                                   {"items", QJsonArray{item(1401, "Rent", 1), power}}},
                                       QJsonObject{{"currencyName", "EUR"},
                                                   {"items", QJsonArray{item(1500, "Fees", 1.1)}}}}}};
    h.app->server.setRoute("GET", kSummary, FakeReply::json(body));
    QVERIFY(h.open());
    const int usd = rowTitled(t.rptTotalLabel() + QStringLiteral(" \u2014 USD"));
    const int eur = rowTitled(t.rptTotalLabel() + QStringLiteral(" \u2014 EUR"));
    // rowTitled() gives -1 for a title it does not find, so both rows are checked before their
    // cards are read.
    QVERIFY(usd >= 0 && eur >= 0);
    const RecordCard usdTotal = h.page()->cards()->card(usd);
    QCOMPARE(usdTotal.lines.at(0).label, t.dcDebit());
    QCOMPARE(usdTotal.lines.at(0).value, QStringLiteral("100 *"));
    // The mark belongs to one figure, not to the whole card: both credits can be read, and 40 + 40
    // = 80 has no mark.
    QCOMPARE(usdTotal.lines.at(1).value, QStringLiteral("80"));
    QCOMPARE(h.page()->cards()->card(eur).lines.at(0).value, QStringLiteral("100"));
    // On the item's own card there is nothing else to add up, so the figure itself is shown as a
    // dash.
    QCOMPARE(h.page()->cards()->card(rowTitled("Power")).lines.at(1).value, QStringLiteral("\u2014"));
    // The footer: 100 read in USD and 100 in EUR, the one left out marked.
    QVERIFY(h.page()->footer());
    // U+2066, U+2068 and U+2069 are invisible marks that isolate the direction of a piece of text.
    // They are taken out, as they could stand between the number and its mark and break the
    // search.
    QStringList footer;
    for (QLabel *label : h.page()->footer()->findChildren<QLabel *>())
        footer << label->text().remove(QChar(0x2066)).remove(QChar(0x2068)).remove(QChar(0x2069));
    // The separator keeps the texts of neighbouring labels apart, so a match cannot arise from the
    // end of one and the start of the next.
    const QString joined = footer.join(QLatin1Char('|'));
    QVERIFY2(joined.contains(QStringLiteral("200 *")), qPrintable(joined));
    QVERIFY2(!joined.contains(QStringLiteral("\u2014 *")), qPrintable(joined));
}

// A summary key is made of "s", the currency, the account and the item's place within its
// currency, counted from 0: Power is the second USD item, hence s-USD-1402-1. A details key is "d"
// with the row's id, or with its place in the list if it has no id. An empty key stands for a row
// that cannot be chosen.
void TstIncomeExpense::selectionKeys_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("account");
    QTest::newRow("second USD item of 1402") << 0 << "Power" << "s-USD-1402-1" << qint64(1402);
    QTest::newRow("details row with an id") << 1 << "Rent" << "d-55" << qint64(1401);
    QTest::newRow("details row keyed by position") << 1 << "Power" << "d-1" << qint64(1402);
    QTest::newRow("no account cannot be chosen") << 0 << "Loose" << "" << qint64(0);
}

// Taps a card and checks the key and the account the controller holds, then the two ways to clear
// the choice.
void TstIncomeExpense::selectionKeys()
{
    QFETCH(int, tab);
    QFETCH(QString, title);
    QFETCH(QString, key);
    QFETCH(qint64, account);
    QVERIFY(h.open());
    if (tab == 1)
        chooseTab(tab);
    RecordListArea *list = h.page()->listArea();
    QTRY_VERIFY(list->isShowingCards());
    const int row = rowTitled(title);
    QVERIFY(row >= 0);
    sheet_test::tapRow(list, row);
    // An empty text and 0 stand for "nothing chosen" here, which lets the row without an account
    // share these checks with the others.
    QCOMPARE(h.controller()->selectedKey().value_or(QString()), key);
    QCOMPARE(h.controller()->selectedAccountId().value_or(0), account);
    if (key.isEmpty())
        return;
    QVERIFY(h.page()->cards()->card(row).selected);
    // The same card again clears; another tab clears too.
    sheet_test::tapRow(list, row);
    QVERIFY(!h.controller()->selectedKey());
    // Chosen once more, because the tap before cleared it; otherwise the tab switch would have
    // nothing to clear.
    sheet_test::tapRow(list, row);
    // 1 - tab is the other tab: 0 gives 1 and 1 gives 0.
    chooseTab(1 - tab);
    QVERIFY(!h.controller()->selectedKey());
}

// Level 0 lets the statement open. Level 1 leaves the chip on the page, dimmed.
void TstIncomeExpense::statementRights_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("opens");
    QTest::newRow("allowed") << 0 << true;
    QTest::newRow("shown but not allowed") << 1 << false;
}

// Presses the statement chip first with nothing chosen and then with an account chosen, under each
// of the two rights.
void TstIncomeExpense::statementRights()
{
    QFETCH(int, level);
    QFETCH(bool, opens);
    // Set before the page opens, so that the page is built under this right.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"incomeExpenseReport", QVariantMap{{"statement", level}}}};
    QVERIFY(h.open());
    ActionChip *chip = h.page()->chip(QStringLiteral("statement"));
    QTest::mouseClick(chip->button(), Qt::LeftButton);
    // With the right but without a chosen card, the press asks for an account and does not leave
    // the page.
    if (opens)
        QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().dcSelectAccount()});
    RecordListArea *list = h.page()->listArea();
    QTRY_VERIFY(list->isShowingCards());
    sheet_test::tapRow(list, rowTitled(QStringLiteral("Fees")));
    // Clears the message of the first press, so that the checks below speak of the second press
    // alone.
    h.snackSpy->clear();
    QTest::mouseClick(chip->button(), Qt::LeftButton);
    if (opens) {
        QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
        const QVariantMap args = Router::instance().arguments();
        // The statement gets the account of the tapped card, 1500 for Fees, and no account name.
        QCOMPARE(args.value("accountId").toLongLong(), qint64(1500));
        QVERIFY(!args.contains("accountName"));
        QCOMPARE(args.value("ledgerId").toLongLong(), qint64(0));
        return;
    }
    // The dimmed chip is inert; the action itself refuses.
    QCoreApplication::processEvents();
    QVERIFY(h.snacks().isEmpty());
    // Called past the chip on purpose. The action checks the right by itself, so a way in other
    // than the chip is refused too, with a message and with the route unchanged.
    h.controller()->openStatementSelected();
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().dcAccessDenied()});
    QCOMPARE(Router::instance().currentRoute(), ReportsRoutes::incomeExpense);
}

// The rates page opens from the toolbar with no card chosen, and nothing of this report's filters
// is handed to it.
void TstIncomeExpense::manualRatesOpenWithoutArguments()
{
    QVERIFY(h.open());
    h.pressChip(QStringLiteral("rates"));
    QTRY_COMPARE(Router::instance().currentRoute(), RatesRoutes::ratesPage);
    QVERIFY(Router::instance().arguments().isEmpty());
}

// One of the two requests fails in each row, the other gets its usual answer.
void TstIncomeExpense::failures_data()
{
    QTest::addColumn<bool>("summaryFails");
    QTest::addColumn<bool>("detailsFail");
    QTest::newRow("summary") << true << false;
    QTest::newRow("details") << false << true;
}

// The two failures are treated differently. A failed summary fills error() and the summary tab
// shows it, while failed details only leave their tab empty.
void TstIncomeExpense::failures()
{
    QFETCH(bool, summaryFails);
    QFETCH(bool, detailsFail);
    if (summaryFails)
        h.app->server.setRoute("GET", kSummary, FakeReply::json(QJsonObject{{"message", "summary down"}}, 500));
    if (detailsFail)
        h.app->server.setRoute("GET", kDetails, FakeReply::json(QJsonObject{{"message", "details down"}}, 500));
    QVERIFY(h.open());
    IncomeExpenseController *c = h.controller();
    RecordListArea *list = h.page()->listArea();
    // error() carries the server's own message, and only the summary's: after failed details it
    // stays empty.
    QCOMPARE(c->error(), summaryFails ? QStringLiteral("summary down") : QString());
    QCOMPARE(c->summaries().isEmpty(), summaryFails);
    // In the row where the summary fails, the details are still expected to be filled. The second
    // request goes out after a failed first one, too.
    QCOMPARE(c->details().isEmpty(), detailsFail);
    if (summaryFails)
        QTRY_COMPARE(list->errorLabel()->text(),
                     AppLocalizations::of().rptLoadFailed(AppLocalizations::of().homeIncomeExpense(),
                                                          QStringLiteral("summary down")));
    else
        QTRY_VERIFY(list->isShowingCards());
    chooseTab(IncomeExpenseController::detailsTab);
    if (detailsFail)
        QTRY_VERIFY(list->emptyLabel()->isVisible());
    else
        QTRY_VERIFY(list->isShowingCards());
    // Both failures are told in the list itself, not as a passing message.
    QVERIFY(h.snacks().isEmpty());
}

// The path is given without the prefix that api() adds; the test adds it when it looks up the
// request.
void TstIncomeExpense::exportFollowsTheTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("path");
    QTest::newRow("summary") << 0 << "/exports/income-expenses";
    QTest::newRow("details") << 1 << "/exports/income-expenses/details";
}

// Exports from each tab and checks that the request goes to the path of that tab, with the report
// type of the current filter.
void TstIncomeExpense::exportFollowsTheTab()
{
    QFETCH(int, tab);
    QFETCH(QString, path);
    QVERIFY(h.open());
    if (tab == 1)
        chooseTab(tab);
    h.pressChip(QStringLiteral("export"));
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    // The share sheet is called while the export may still be winding up, so the test waits for
    // the flag before it goes on.
    QTRY_VERIFY(!h.controller()->exporting());
    const QList<RecordedRequest> sent = h.app->server.requests("GET", api(path));
    QCOMPARE(sent.size(), qsizetype(1));
    QCOMPARE(sent.first().query.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(sent.first().query.queryItemValue("reportType"), QStringLiteral("expense"));
    // The file name is the same for both tabs and ends in digits that change, for example
    // income_expense_17.xlsx.
    const QString file = h.sharedFileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^income_expense_\\d+\\.xlsx$")).match(file).hasMatch(),
             qPrintable(file));
}

// "rows" counts printed rows: the four items of the summary, or the two details rows.
void TstIncomeExpense::printFollowsTheTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("firstCell");
    const AppLocalizations &t = AppLocalizations::of();
    QTest::newRow("summary") << 0 << 4 << t.homeRate() << "1";
    QTest::newRow("details") << 1 << 2 << t.stDocType() << t.drTypeCashSale();
}

// Prints from each tab and reads the table that was sent. Both tables have the same title and
// eight columns, but different columns and rows.
void TstIncomeExpense::printFollowsTheTab()
{
    QFETCH(int, tab);
    QFETCH(int, rows);
    QFETCH(QString, column);
    QFETCH(QString, firstCell);
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    if (tab == 1)
        chooseTab(tab);
    h.pressChip(QStringLiteral("print"));
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QJsonObject body = h.app->server.requests("POST", kPrint).first().json().toObject();
    QCOMPARE(body.value("title").toString(), t.homeIncomeExpense());
    QCOMPARE(body.value("columns").toArray().size(), qsizetype(8));
    const QJsonArray printed = body.value("rows").toArray();
    // Only the items are printed: with the heading and total cards there would be more than four
    // rows in the summary.
    QCOMPARE(printed.size(), qsizetype(rows));
    if (tab == 1) {
        QCOMPARE(printed.at(0).toObject().value(column).toString(), firstCell);
        // The printed type follows the same rule as the card's subtitle, the number standing in
        // where there is no name.
        QCOMPARE(printed.at(1).toObject().value(column).toString(), QStringLiteral("#13"));
        // Date and time come as two fields and are printed in one cell, the date in the display
        // format of the calendar settings.
        QCOMPARE(printed.at(0).toObject().value(t.homeDate()).toString(),
                 CalendarPrefs::displayApiDate(QStringLiteral("2025-03-04")) + QStringLiteral(" 10:00"));
        return;
    }
    QCOMPARE(body.value("columns").toArray().at(6).toString(),
             t.rptDebitTurnover() + QStringLiteral(" (") + t.rptToBase() + u')');
    // Rent's rate 1, Power's rate 0, printed as numbers; credits without sign.
    QCOMPARE(printed.at(0).toObject().value(column).toInteger(), qint64(1));
    // The card hides a rate of 0, but the table prints it.
    QCOMPARE(printed.at(1).toObject().value(column).toInteger(), qint64(0));
    QCOMPARE(printed.at(0).toObject().value(t.rptCreditTurnover()).toInteger(), qint64(40));
    // Row 3 is Fees, the EUR item that follows the three USD items; its rate of 1.1 has to arrive
    // unrounded.
    QCOMPARE(printed.at(3).toObject().value(t.homeRate()).toDouble(), 1.1);
    Q_UNUSED(firstCell);
}

// Each row fills either the route or the path, and the test takes its branch by which one it is.
void TstIncomeExpense::everyChipAndKey_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("key"); // empty: the chip is pressed
    QTest::addColumn<QString>("route"); // the route it opens, else none
    QTest::addColumn<QString>("path");  // else the request it sends
    // Each pass of the loop makes one row: the empty text gives "statement chip", pressed by
    // mouse, and the other gives "statement Ctrl+T", pressed by key.
    for (const char *key : {"", "Ctrl+T"}) {
        QTest::addRow("statement %s", *key ? key : "chip") << "statement" << key << StatementRoutes::accountStatement
                                                          << QString();
    }
    for (const char *key : {"", "Ctrl+R"})
        QTest::addRow("rates %s", *key ? key : "chip") << "rates" << key << RatesRoutes::ratesPage << QString();
    for (const char *key : {"", "Ctrl+E"}) {
        QTest::addRow("export %s", *key ? key : "chip") << "export" << key << QString()
                                                       << api(QStringLiteral("/exports/income-expenses"));
    }
    for (const char *key : {"", "Ctrl+P"})
        QTest::addRow("print %s", *key ? key : "chip") << "print" << key << QString() << kPrint;
}

// Each chip and its key, pressed once with an account chosen, by what it opens or sends.
void TstIncomeExpense::everyChipAndKey()
{
    QFETCH(QString, chip);
    QFETCH(QString, key);
    QFETCH(QString, route);
    QFETCH(QString, path);
    QVERIFY(h.open());
    RecordListArea *list = h.page()->listArea();
    QTRY_VERIFY(list->isShowingCards());
    // The statement needs a chosen account. The other actions do not, but they run under the same
    // choice, which shows that it does not get in their way.
    sheet_test::tapRow(list, rowTitled(QStringLiteral("Fees")));
    QVERIFY(h.controller()->selectedAccountId());
    // The load on opening has already sent requests, so only a number above this one shows that
    // the press sent something.
    const qsizetype sent = h.app->server.requests().size();
    if (key.isEmpty()) {
        h.pressChip(chip);
    } else {
        // Key presses take effect only in an active window, so the test waits for that before it
        // sets the focus.
        h.page()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.page()));
        // The page's keys reach it from inside it: the cursor in its list.
        list->view()->setFocus();
        QTRY_VERIFY(list->view()->hasFocus());
        QTest::keySequence(h.page(), QKeySequence(key));
    }
    if (!route.isEmpty()) {
        // Opening a route is the whole effect of these two actions, and only the statement carries
        // an argument to check.
        QTRY_COMPARE(Router::instance().currentRoute(), route);
        if (chip == QLatin1String("statement"))
            QCOMPARE(Router::instance().arguments().value("accountId").toLongLong(), qint64(1500));
        return;
    }
    QTRY_VERIFY(h.app->server.requests().size() > sent);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QByteArray method = path == kPrint ? "POST" : "GET";
    // One press sends one request. The summary tab is open here, so the export goes to the
    // summary's path.
    QCOMPARE(h.app->server.count(method, path), 1);
    QCOMPARE(Router::instance().currentRoute(), ReportsRoutes::incomeExpense);
}

// Supplies main() with a QApplication. The .moc file follows because the class with Q_OBJECT is
// defined in this source file.
QTEST_MAIN(TstIncomeExpense)
#include "tst_income_expense.moc"
