// The account balance changes report opened through its route against the
// fake server: what it asks for, how it filters, groups and numbers the rows,
// selection and the statement, export and print, driven through its widgets.

#include "reports_harness.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_page.h"
#include "presentation/pages/reports/common/report_entries_model.h"
#include "presentation/pages/reports/common/report_toggle_chip.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The full paths as the fake server sees them. Setting a route and counting its requests use the
// same constant, so the two cannot drift apart.
const QString kReport = api(QStringLiteral("/reports/changed-accounts"));
const QString kExport = api(QStringLiteral("/exports/changed-accounts"));
const QString kPrint = api(QStringLiteral("/reports/render-tabular"));

// One served row. The account is a QJsonValue so that a test can send the id as a number or as
// text. A diff or real balance of QJsonValue::Undefined leaves the key out of the row, which is
// not the same as sending 0.
QJsonObject changeRow(const QJsonValue &account, const QString &name, const QString &currency, const QJsonValue &diff,
                      const QJsonValue &real)
{
    // The value types are mixed on purpose of the checks below: debit is a number, while
    // transCount is the text "3" and credit the text "1,250" with a grouping comma. The print test
    // expects 3 and 1250 as numbers from them.
    QJsonObject row{{"accountId", account},   {"accountName", name}, {"accountNumber", "N-" + name},
                    {"currencySymbol", currency}, {"transCount", "3"}, {"debit", 100},
                    {"credit", "1,250"},      {"firstDate", "2025-03-01"}, {"firstTime", "09:00"},
                    {"lastDate", "2025-03-02"}, {"lastTime", "17:30"}, {"ledgerId", 32},
                    {"subsidiaryId", 1}};
    if (!diff.isUndefined())
        row.insert("diff", diff);
    if (!real.isUndefined())
        row.insert("realBalance", real);
    return row;
}
} // namespace

// One harness serves all the cases. Qt Test calls initTestCase once, then init and cleanup around
// each test function and each row of its data table, then cleanupTestCase. A slot ending in _data
// fills the table for the slot of the same name and runs before init, so it cannot rely on the
// routes set there.
class TstAccountBalanceChanges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init();
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void firstLoadAsksWithTheDefaults();
    void consecutiveRowsOfOneAccountShareAGroup();
    void statusKeepsRowsByTheBasis_data();
    void statusKeepsRowsByTheBasis();
    void sameStatusSendsNothingAnotherReloads();
    void sheetFiltersReachTheQuery_data();
    void sheetFiltersReachTheQuery();
    void sheetDatesReachTheQuery();
    void reversedRangeSendsNothing();
    void statementNeedsASelection();
    void selectedRowOpensItsStatement();
    void doubleClickOpensTheStatementAtOnce();
    void exportSendsTheQueryWithoutFormat();
    void exportNeedsTheRightAndRows_data();
    void exportNeedsTheRightAndRows();
    void printSendsElevenColumns_data();
    void printSendsElevenColumns();

private:
    // The harness takes the bare path here, not the api() form held in kReport.
    QUrlQuery lastQuery() const { return h.lastQuery(QStringLiteral("/reports/changed-accounts")); }
    int rowOfRecord(int rowNo) const;

    // The page and controller are looked up from the router at each call, so they are null until
    // open() has succeeded and again once another kind of page is shown. Tests therefore stop on a
    // failed open() before touching either.
    ReportPageHarness<AccountBalanceChangesPage> h{ReportsRoutes::accountBalanceChanges};
};

// Sets the served data afresh before each case. The report loads when its page opens, so a test
// that needs other rows must replace the route before it calls h.open().
void TstAccountBalanceChanges::init()
{
    h.reset();
    h.setCurrencies({{1, "USD"}, {3, "EUR"}});
    FakeServer &s = h.app->server;
    // Accounts A (1), B (7), B, A; account 7 in EUR as row 2.
    s.setRoute("GET", kReport,
               FakeReply::json(QJsonArray{changeRow(1, "A", "USD", 5, 10), changeRow(7, "B", "EUR", -4, 0),
                                          changeRow("7", "B", "USD", 0, -3), changeRow(1, "A", "EUR", 2, 0)}));
    // The tests look at the request and the shared file's name, not at the content, so a few bytes
    // are enough.
    s.setRoute("GET", kExport, FakeReply::raw("PK\x03\x04", 200, "application/octet-stream"));
    s.setRoute("POST", kPrint, FakeReply::raw("<html><body>table</body></html>", 200, "text/html"));
}

// The list row of the record numbered rowNo.
int TstAccountBalanceChanges::rowOfRecord(int rowNo) const
{
    // Group headers take up list rows too, so a record's list row is not its number. With the rows
    // from init the list runs header, #1, header, #2, #3, header, #4, which puts record 2 at list
    // row 3 and record 4 at list row 6.
    const AccountBalanceChangesController *c = h.controller();
    for (int row = 0; row < c->entries()->rowCount(); ++row) {
        const RecordCard &card = h.page()->cards()->card(row);
        // A card may have no lines, and first() must not be called on an empty list.
        if (!card.lines.isEmpty() && card.lines.first().value == u'#' + QString::number(rowNo))
            return row;
    }
    // Callers check for -1 before they tap, as it is no valid list row.
    return -1;
}

void TstAccountBalanceChanges::firstLoadAsksWithTheDefaults()
{
    // Null when the route is refused, the page is of another type or its load does not settle in
    // time. QVERIFY then leaves the test before anything uses the page.
    QVERIFY(h.open());
    const QString today = CalendarPrefs::toApiDate(RegisterController::today());
    const QUrlQuery q = lastQuery();
    QCOMPARE(h.app->server.count("GET", kReport), 1);
    // Pins the whole set: the seven parameters checked below and no others, so an added one fails
    // here even if the known values still match.
    QCOMPARE(q.queryItems().size(), qsizetype(7));
    QCOMPARE(q.queryItemValue("branchId"), QString::number(ServerConnection::brid()));
    QCOMPARE(q.queryItemValue("fromDate"), today);
    QCOMPARE(q.queryItemValue("toDate"), today);
    QCOMPARE(q.queryItemValue("withRealBalance"), QStringLiteral("true"));
    QCOMPARE(q.queryItemValue("onlyCustomers"), QStringLiteral("true"));
    // queryItemValue also gives an empty string for an absent key, so this check leans on the
    // count of seven above.
    QCOMPARE(q.queryItemValue("name"), QString());
    // 0 stands for no currency filter.
    QCOMPARE(q.queryItemValue("currencyId"), QStringLiteral("0"));
    QVERIFY(!q.hasQueryItem("periodId"));
}

void TstAccountBalanceChanges::consecutiveRowsOfOneAccountShareAGroup()
{
    QVERIFY(h.open());
    const AccountBalanceChangesController *c = h.controller();
    // Only neighbouring rows are joined: accounts 1, 7, "7", 1 give the groups 1, 7, 1. The text
    // id "7" joins the number 7, and the differing currencies do not split the group. The last row
    // of account 1 starts a group of its own because account 7 lies between.
    QCOMPARE(c->groups().size(), 3);
    QCOMPARE(c->groups().at(0).accountId, qint64(1));
    QCOMPARE(c->groups().at(1).accountId, qint64(7));
    QCOMPARE(c->groups().at(1).rows.size(), qsizetype(2));
    QCOMPARE(c->groups().at(2).accountId, qint64(1));
    QStringList numbers;
    // Numbering runs on through the groups instead of starting again in each: 1, then 2 and 3,
    // then 4.
    for (const ChangedAccountsGroup &group : c->groups()) {
        for (const QVariantMap &row : group.rows)
            numbers << row.value("rowNo").toString();
    }
    QCOMPARE(numbers, (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(c->recordCount(), 4);
    QCOMPARE(h.page()->frame()->countLabel()->text(), AppLocalizations::of().sysCount() + QStringLiteral(": 4"));
    // The key joins account id, currency and row number. The row number keeps two rows of the same
    // account and currency apart.
    QCOMPARE(AccountBalanceChangesController::rowKey(c->groups().at(1), c->groups().at(1).rows.first()),
             QStringLiteral("7_EUR_2"));
    // Three group headers and four records in the list.
    QCOMPARE(h.page()->cards()->rowCount(), 7);
    QCOMPARE(h.page()->cards()->card(0).title, QStringLiteral("A"));
    QCOMPARE(h.page()->cards()->card(0).subtitle, QStringLiteral("N-A"));
}

void TstAccountBalanceChanges::statusKeepsRowsByTheBasis_data()
{
    // The basis is the real balance while that switch is on, else the diff. Above zero is a
    // debtor, below zero a creditor, and a missing value counts as zero.
    QTest::addColumn<bool>("realBalance");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("accounts");
    // Rows: diff 5 / real 10, diff -4 / real none, diff none / real -3, diff 0 / real 0.
    QTest::newRow("debtor by real balance, whatever the diff") << true << "debtor" << QStringList{"1"};
    QTest::newRow("debtor by diff without real balance") << false << "debtor" << QStringList{"1"};
    // The real balances are 10, none, -3 and 0, so only account 9 is below zero. By diff, 5, -4,
    // none and 0, it is account 7.
    QTest::newRow("creditor by real balance") << true << "creditor" << QStringList{"9"};
    QTest::newRow("creditor by diff") << false << "creditor" << QStringList{"7"};
    // Account 7 has no real balance and account 2 has 0, so both are kept. By diff it is account 9
    // that lacks the value.
    QTest::newRow("zero keeps a missing basis") << true << "zero" << QStringList{"7", "2"};
    QTest::newRow("zero by diff") << false << "zero" << QStringList{"9", "2"};
    QTest::newRow("all") << true << "all" << QStringList{"1", "7", "9", "2"};
}

void TstAccountBalanceChanges::statusKeepsRowsByTheBasis()
{
    QFETCH(bool, realBalance);
    QFETCH(QString, status);
    QFETCH(QStringList, accounts);
    // Four different accounts, one row each, so each row kept forms its own group and the group
    // ids below tell exactly which rows passed.
    h.app->server.setRoute("GET", kReport,
                           FakeReply::json(QJsonArray{changeRow(1, "A", "USD", 5, 10),
                                                      changeRow(7, "B", "USD", -4, QJsonValue::Undefined),
                                                      changeRow(9, "C", "USD", QJsonValue::Undefined, -3),
                                                      changeRow(2, "D", "USD", 0, 0)}));
    QVERIFY(h.open());
    // The page opens with the real balance on, so only the other case needs the chip. It changes
    // the query and loads by itself, without Show.
    if (!realBalance) {
        QTest::mouseClick(h.page()->realBalanceChip(), Qt::LeftButton);
        // Waits for the second request before waiting for idle, since the page is also idle before
        // the new load has begun.
        QTRY_COMPARE(h.app->server.count("GET", kReport), 2);
        QVERIFY(h.waitIdle());
        QCOMPARE(lastQuery().queryItemValue("withRealBalance"), QStringLiteral("false"));
    }
    // Must stay in the order of the status bar's chips, as the position in this list picks the
    // chip to press.
    const QStringList values{"all", "debtor", "creditor", "zero"};
    QTest::mouseClick(h.page()->statusBar()->chips().at(int(values.indexOf(status))), Qt::LeftButton);
    QVERIFY(h.waitIdle());
    QStringList shown;
    for (const ChangedAccountsGroup &group : h.controller()->groups())
        shown << QString::number(group.accountId);
    // The comparison is ordered, so filtering must also keep the rows in the order they were
    // served.
    QCOMPARE(shown, accounts);
    QCOMPARE(qsizetype(h.controller()->recordCount()), accounts.size());
}

void TstAccountBalanceChanges::sameStatusSendsNothingAnotherReloads()
{
    QVERIFY(h.open());
    // Chip 0 is "all", the status the page opens with, so pressing it changes nothing.
    QTest::mouseClick(h.page()->statusBar()->chips().at(0), Qt::LeftButton);
    // Lets a load that was only queued by the press start, so that the count of one below means
    // something.
    QCoreApplication::processEvents();
    QCOMPARE(h.app->server.count("GET", kReport), 1);
    QTest::mouseClick(h.page()->statusBar()->chips().at(3), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("GET", kReport), 2);
    QVERIFY(h.waitIdle());
    QCOMPARE(h.controller()->status(), QStringLiteral("zero"));
    // The status is the client's: the query does not change.
    const QList<RecordedRequest> sent = h.app->server.requests("GET", kReport);
    QCOMPARE(sent.at(0).query.query(), sent.at(1).query.query());
}

void TstAccountBalanceChanges::sheetFiltersReachTheQuery_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("useCurrency");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("onlyCustomers");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QString>("sentCurrency");
    // The spaces at the ends are trimmed. The & must travel encoded, or it would end the name and
    // begin another parameter.
    QTest::newRow("name with & and spaces") << " A&B " << false << "" << true << "A&B" << "0";
    // Unencoded, a # would begin the URL's fragment and a + may be read as a space.
    QTest::newRow("name with + and #") << "x+y #2" << false << "" << true << "x+y #2" << "0";
    // The switch alone filters nothing: with no currency chosen it sends 0, as when it is off.
    QTest::newRow("currency filter without a currency") << "" << true << "" << true << "" << "0";
    // EUR is served with id 3 in init. The list is picked from by symbol and the query carries the
    // id.
    QTest::newRow("currency chosen") << "" << true << "EUR" << true << "" << "3";
    QTest::newRow("only customers off") << "" << false << "" << false << "" << "0";
}

void TstAccountBalanceChanges::sheetFiltersReachTheQuery()
{
    QFETCH(QString, name);
    QFETCH(bool, useCurrency);
    QFETCH(QString, currency);
    QFETCH(bool, onlyCustomers);
    QFETCH(QString, sentName);
    QFETCH(QString, sentCurrency);
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    QWidget *sheet = h.openFilterSheet();
    QVERIFY(sheet);
    auto *nameField = sheet->findChild<SystemTextField *>(QStringLiteral("abcNameField"));
    QVERIFY(nameField);
    QTest::keyClicks(nameField->lineEdit(), name);
    // Stored as typed until Show.
    QCOMPARE(h.controller()->name(), name);
    if (useCurrency) {
        auto *tile = sheet->findChild<SystemSwitchTile *>(QStringLiteral("abcUseCurrencyField"));
        QTest::mouseClick(tile->toggle(), Qt::LeftButton);
        QVERIFY(h.controller()->useCurrency());
        if (!currency.isEmpty())
            QVERIFY(sheet_test::choose(sheet_test::searchSelect(sheet, t.homeCurrency()), currency));
    }
    // The switch starts on, as the first load shows, so one press turns it off.
    if (!onlyCustomers) {
        auto *tile = sheet->findChild<SystemSwitchTile *>(QStringLiteral("abcSheetOnlyCustomers"));
        QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    }
    // The sheet's switches only store.
    QCOMPARE(h.app->server.count("GET", kReport), 1);
    // Show applies all that the sheet has stored in a single request.
    h.pressSheetShow();
    QTRY_COMPARE(h.app->server.count("GET", kReport), 2);
    QVERIFY(h.waitIdle());
    const QUrlQuery q = lastQuery();
    // FullyDecoded turns percent codes back into characters, so A%26B in the query compares as
    // A&B.
    QCOMPARE(q.queryItemValue("name", QUrl::FullyDecoded), sentName);
    QCOMPARE(q.queryItemValue("currencyId"), sentCurrency);
    QCOMPARE(q.queryItemValue("onlyCustomers"), onlyCustomers ? QStringLiteral("true") : QStringLiteral("false"));
    // Show trims the stored name as well as the sent one: " A&B " while typing, "A&B" afterwards.
    QCOMPARE(h.controller()->name(), name.trimmed());
}

void TstAccountBalanceChanges::sheetDatesReachTheQuery()
{
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    QWidget *sheet = h.openFilterSheet();
    QVERIFY(sheet);
    QVERIFY(sheet_test::pickDate(sheet_test::captioned<SystemDateField>(sheet, t.dcFromDate()), QDate(2025, 3, 1)));
    QVERIFY(sheet_test::pickDate(sheet_test::captioned<SystemDateField>(sheet, t.dcToDate()), QDate(2025, 3, 4)));
    // A date alone loads nothing.
    QCOMPARE(h.app->server.count("GET", kReport), 1);
    // Both dates go out together in one request, so no load runs with only one end of the range
    // changed.
    h.pressSheetShow();
    QTRY_COMPARE(h.app->server.count("GET", kReport), 2);
    QVERIFY(h.waitIdle());
    QCOMPARE(lastQuery().queryItemValue("fromDate"), QStringLiteral("2025-03-01"));
    QCOMPARE(lastQuery().queryItemValue("toDate"), QStringLiteral("2025-03-04"));
}

void TstAccountBalanceChanges::reversedRangeSendsNothing()
{
    QVERIFY(h.open());
    // Set on the controller directly, since this case is about Show and not the date fields.
    // Neither setter loads or corrects the other date, so the range stays reversed until Show is
    // pressed.
    h.controller()->setFromDate(QStringLiteral("2025-03-05"));
    h.controller()->setToDate(QStringLiteral("2025-03-01"));
    QTest::mouseClick(h.page()->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    // Compares the full list of messages, so a second snack would fail too. Once it has appeared
    // the press has been handled, and the counts below can be trusted to be final.
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().plInvalidRange()});
    QCOMPARE(h.app->server.count("GET", kReport), 1);
    // The rows from the first load stay on show after the refusal.
    QCOMPARE(h.controller()->recordCount(), 4);
}

void TstAccountBalanceChanges::statementNeedsASelection()
{
    QVERIFY(h.open());
    // Nothing is selected on a freshly opened page, so the chip has no account to open: it asks
    // for one and the route stays.
    h.pressChip(QStringLiteral("statement"));
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().dcSelectAccount()});
    QCOMPARE(Router::instance().currentRoute(), ReportsRoutes::accountBalanceChanges);
}

void TstAccountBalanceChanges::selectedRowOpensItsStatement()
{
    QVERIFY(h.open());
    RecordListArea *list = h.page()->listArea();
    // The row numbers below are those of the card list, so the cards must be showing before a tap.
    QTRY_VERIFY(list->isShowingCards());
    // Record 2 is the EUR row of account 7, at list row 3 below its group's header.
    const int row = rowOfRecord(2);
    QVERIFY(row >= 0);
    sheet_test::tapRow(list, row);
    // Selection is held by row key, not by account, so record 3 of the same account is not
    // selected with it.
    QCOMPARE(h.controller()->selectedKey().value_or(QString()), QStringLiteral("7_EUR_2"));
    QVERIFY(h.page()->cards()->card(row).selected);
    // A second tap clears it, a third selects again.
    sheet_test::tapRow(list, row);
    QVERIFY(!h.controller()->selectedKey());
    sheet_test::tapRow(list, row);
    // The fallback of -1 matches no served account, so an empty selection fails the comparison.
    QCOMPARE(h.controller()->selectedAccountId().value_or(-1), qint64(7));
    h.pressChip(QStringLiteral("statement"));
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    // The statement is told its account through the route's arguments. Ledger 32 and subsidiary 1
    // are the values changeRow puts in each row.
    const QVariantMap args = Router::instance().arguments();
    QCOMPARE(args.value("accountId").toLongLong(), qint64(7));
    QCOMPARE(args.value("accountName").toString(), QStringLiteral("B"));
    QCOMPARE(args.value("ledgerId").toLongLong(), qint64(32));
    QCOMPARE(args.value("subsidiaryId").toLongLong(), qint64(1));
}

void TstAccountBalanceChanges::doubleClickOpensTheStatementAtOnce()
{
    QVERIFY(h.open());
    RecordListArea *list = h.page()->listArea();
    QTRY_VERIFY(list->isShowingCards());
    const int row = rowOfRecord(4);
    QVERIFY(row >= 0);
    // Taken before the click because h.controller() gives null once the statement is the current
    // page. The QPointer turns null if the controller is destroyed, which the check at the end
    // rules out before using it.
    const QPointer<AccountBalanceChangesController> c = h.controller();
    // As a mouse does it: press and release, then the second press as a double click, and release.
    const QPoint at = sheet_test::rowRect(list, row).center();
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->view()->viewport(), Qt::LeftButton, {}, at);
    // No chip is pressed and nothing was selected before. Record 4 belongs to account 1, in the
    // group that comes back after account 7.
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    QCOMPARE(Router::instance().arguments().value("accountId").toLongLong(), qint64(1));
    QCOMPARE(Router::instance().arguments().value("accountName").toString(), QStringLiteral("A"));
    // The selection is where it was before the double click.
    QVERIFY(c);
    // Nothing was selected on opening, so the first click of the pair must not leave its row
    // selected.
    QVERIFY(!c->selectedKey());
}

void TstAccountBalanceChanges::exportSendsTheQueryWithoutFormat()
{
    QVERIFY(h.open());
    h.pressChip(QStringLiteral("export"));
    // The file is shared only after the export has been answered, so by now the request is
    // recorded.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> sent = h.app->server.requests("GET", kExport);
    QCOMPARE(sent.size(), 1);
    // The export repeats the report's own query, so the file covers the same filters as the list.
    QCOMPARE(sent.first().query.query(), lastQuery().query());
    QVERIFY(!sent.first().query.hasQueryItem("format"));
    const QString file = h.sharedFileName();
    // Only digits may stand between the fixed name and the extension. The file's name is printed
    // when the match fails.
    QVERIFY2(QRegularExpression(QStringLiteral("^account_balance_changes_\\d+\\.xlsx$")).match(file).hasMatch(),
             qPrintable(file));
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().dcExported()});
}

void TstAccountBalanceChanges::exportNeedsTheRightAndRows_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("snack");
    // Any level other than 0 in this table refuses the export, with the same message for 1 and 2.
    QTest::newRow("shown but not allowed") << 1 << true << AppLocalizations::of().dcAccessDenied();
    QTest::newRow("hidden right") << 2 << true << AppLocalizations::of().dcAccessDenied();
    // Level 0 lets the press through, so it is the empty report that stops it, with a message of
    // its own.
    QTest::newRow("nothing to export") << 0 << false << AppLocalizations::of().rptEmpty();
}

void TstAccountBalanceChanges::exportNeedsTheRightAndRows()
{
    QFETCH(int, level);
    QFETCH(bool, rows);
    QFETCH(QString, snack);
    // Replaces the whole permission map before the page opens. The harness's reset clears it again
    // before the next case.
    getIt.get<PermissionService>()->permissions = QVariantMap{{"accountBalanceChanges", QVariantMap{{"excel", level}}}};
    if (!rows)
        h.app->server.setRoute("GET", kReport, FakeReply::json(QJsonArray{}));
    QVERIFY(h.open());
    h.pressChip(QStringLiteral("export"));
    QTRY_COMPARE(h.snacks(), QStringList{snack});
    // Read after the snack has appeared, when the press has been dealt with; read earlier, a count
    // of zero would prove nothing.
    QCOMPARE(h.app->server.count("GET", kExport), 0);
    QVERIFY(h.app->plugins.shareSheet->calls.isEmpty());
}

void TstAccountBalanceChanges::printSendsElevenColumns_data()
{
    QTest::addColumn<bool>("realBalance");
    QTest::addColumn<QStringList>("balances");
    // The sign becomes a suffix and zero has none: 10, 0, -3, 0 print as "10 Dr", "0", "3 Cr",
    // "0".
    QTest::newRow("with real balance") << true << QStringList{"10 Dr", "0", "3 Cr", "0"};
    // The server still sends the balances in this case, so the blank cells come from the switch
    // being off.
    QTest::newRow("without real balance") << false << QStringList{"", "", "", ""};
}

void TstAccountBalanceChanges::printSendsElevenColumns()
{
    QFETCH(bool, realBalance);
    QFETCH(QStringList, balances);
    const AppLocalizations &t = AppLocalizations::of();
    QVERIFY(h.open());
    if (!realBalance) {
        QTest::mouseClick(h.page()->realBalanceChip(), Qt::LeftButton);
        QTRY_COMPARE(h.app->server.count("GET", kReport), 2);
        QVERIFY(h.waitIdle());
    }
    h.pressChip(QStringLiteral("print"));
    // A print ends in the share sheet as an export does, so its call marks the end of the whole
    // path through the server.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QList<RecordedRequest> sent = h.app->server.requests("POST", kPrint);
    QCOMPARE(sent.size(), 1);
    const QJsonObject body = sent.first().json().toObject();
    QCOMPARE(body.value("title").toString(), t.homeAccountBalanceChanges());
    const QJsonArray columns = body.value("columns").toArray();
    // The real balance keeps its place as the ninth column even when switched off; only its cells
    // are emptied.
    QCOMPARE(columns.size(), qsizetype(11));
    QCOMPARE(columns.at(8).toString(), t.rptRealBalance());
    const QJsonArray rows = body.value("rows").toArray();
    QCOMPARE(rows.size(), qsizetype(4));
    // Each printed row is an object keyed by the translated column captions, so cells are looked
    // up by the same texts as the headings.
    QStringList printed;
    for (const QJsonValue &row : rows)
        printed << row.toObject().value(t.rptRealBalance()).toString();
    QCOMPARE(printed, balances);
    const QJsonObject first = rows.first().toObject();
    QCOMPARE(first.value(t.dcRow()).toString(), QStringLiteral("1"));
    QCOMPARE(first.value(t.homeAccount()).toString(), QStringLiteral("A"));
    // toInteger gives 0 for a text value, so this passes only if "1,250" was turned into the
    // number 1250. The transaction count is checked the same way.
    QCOMPARE(first.value(t.dcCredit()).toInteger(), qint64(1250));
    QCOMPARE(first.value(t.rptTransCount()).toInteger(), qint64(3));
    // Date and time are served apart and printed in one cell, the date in the display form of the
    // chosen calendar and not as it was served.
    QCOMPARE(first.value(t.rptFirstTrans()).toString(),
             CalendarPrefs::displayApiDate(QStringLiteral("2025-03-01")) + QStringLiteral(" 09:00"));
}

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstAccountBalanceChanges)
#include "tst_account_balance_changes.moc"
