// The trial balance through its route, with real widgets against the fake
// server: the currency it needs, the range check, the query, the amounts of a
// row, hiding zero balances, the export and the print, and overlapping loads.

#include "reports_harness.h"

#include "event_barrier.h"

#include "l10n/app_localizations.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/pages/reports/trial_balance/trial_balance_controller.h"
#include "presentation/pages/reports/trial_balance/trial_balance_page.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Both paths are kept bare. Routes and request counts on the fake server wrap them in api(), while
// h.lastQuery() takes them as they stand.
const QString kTrial = QStringLiteral("/reports/balance-sheets/trial");
const QString kExport = QStringLiteral("/exports/balance-sheets/trial");

// One currency entry of an account. The balance is passed in, not worked out, so the caller keeps
// it at credit minus debit: 150 - 400 gives the -250 of Cash. A negative balance belongs to the
// debit side. Currency 2 shows as USD and 3 as EUR in the rows below.
QJsonObject amounts(double debit, double credit, double balance, int currencyId = 2)
{
    return QJsonObject{{"currencyId", currencyId}, {"debit", debit}, {"credit", credit}, {"balance", balance}};
}

// Takes the currencies as a plain QJsonValue, so a test can hand over a list, an object of the
// wrong shape or nothing at all.
QJsonObject account(const char *id, const char *name, const QJsonValue &currencies)
{
    QJsonObject row{{"accountId", id}, {"accountName", name}};
    // An undefined value leaves the key out of the row, which differs from an empty list: there
    // the key is sent with nothing in it. rowAmounts_data() tests both.
    if (!currencies.isUndefined())
        row.insert("currencies", currencies);
    return row;
}

// Cash owes 250, the bank is owed 275, the agents' turnover nets to 0: no
// two totals alike, so a total read from the wrong side shows.
QJsonArray threeAccounts()
{
    // The totals are 520 debit (400 + 50 + 70), 545 credit (150 + 325 + 70), 250 debit balance and
    // 275 credit balance. Without the agents the first two fall to 450 and 475, and the balances
    // stay.
    return QJsonArray{account("1101", "Cash", QJsonArray{amounts(400, 150, -250)}),
                      account("2101", "Bank", QJsonArray{amounts(50, 325, 275)}),
                      account("2301", "Agents", QJsonArray{amounts(70, 70, 0)})};
}

// Expected texts are read from the localizations, not written out, so rewording a string does not
// break a case.
const AppLocalizations &l10n()
{
    return AppLocalizations::of();
}
} // namespace

// Qt Test runs init() and cleanup() around every case and every data row. The cases share the
// harness h, so one that needs another answer from the server sets its route again after init(),
// and before open() when the first load must see it.
class TstTrialBalance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init()
    {
        h.reset();
        // With no base currency in the profile, the page falls back on the first currency of the
        // list, which is why the plain query expects currencyIds=2.
        h.setBaseCurrency(std::nullopt);
        h.app->server.setRoute("GET", api(kTrial), FakeReply::json(threeAccounts()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void noCurrencySendsNothing();
    void reversedRangeSendsNothing();
    void querySendsTheChosenFilters_data();
    void querySendsTheChosenFilters();
    void rowAmounts_data();
    void rowAmounts();
    void hideZeroHidesTurnoverWithoutBalance();
    void unreadableFigureIsLeftOutAndMarked();
    void exportChecks_data();
    void exportChecks();
    void exportFetchesTheServersSpreadsheet();
    void exportFollowsItsOwnRight_data();
    void exportFollowsItsOwnRight();
    void printSendsSevenColumns();
    void latestLevelWins();

private:
    // The result can be null, so the cases check it with QVERIFY before they touch the page.
    TrialBalancePage *open() { return h.openReport<TrialBalancePage>(ReportsRoutes::trialBalance); }
    // Flattens a card into one list so that a whole row is compared at once: name, number, then
    // the values of its lines. An entry at index n + 2 is therefore lines.at(n); in "Cash, 1101,
    // USD, 400, 150, 250, 0" the 400 is lines.at(1).
    static QStringList cardLine(const RecordCard &card)
    {
        QStringList values{card.title, card.subtitle};
        for (const RecordCardLine &line : card.lines)
            values << debtorsPlainText(line.value);
        return values;
    }

    ReportsHarness h;
};

void TstTrialBalance::noCurrencySendsNothing()
{
    // Set before open(), because the page loads as it opens. Together with the empty base currency
    // of init(), this leaves nothing a currency could be taken from.
    h.app->server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
    TrialBalancePage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->currencyId(), std::nullopt);
    QCOMPARE(h.app->server.count("GET", api(kTrial)), 0);
    // The snack is waited for, which also gives the event loop time to run before the rows are
    // checked.
    QTRY_VERIFY(h.snacks().contains(l10n().rptSelectCurrency()));
    QVERIFY(page->controller()->rows().isEmpty());
    QVERIFY(page->frame()->toolbar()->summary().startsWith(l10n().rptSelectCurrency()));
    // Show again: still nothing sent.
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    QCOMPARE(h.app->server.count("GET", api(kTrial)), 0);
}

void TstTrialBalance::reversedRangeSendsNothing()
{
    TrialBalancePage *page = open();
    QVERIFY(page);
    // Opening the page has already loaded the report once, so the case compares with this count
    // and not with 0.
    const int before = h.app->server.count("GET", api(kTrial));
    TrialBalanceController *c = page->controller();
    c->setUseDateRange(true);
    // From 10 May to 1 May: the order is wrong although both dates are valid by themselves, so the
    // refusal can only be about the range.
    c->setFromDate(QStringLiteral("2024-05-10"));
    c->setToDate(QStringLiteral("2024-05-01"));
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(h.snacks().contains(l10n().plInvalidRange()));
    QCOMPARE(h.app->server.count("GET", api(kTrial)), before);
}

// The expected lists are complete and in alphabetical order, because the test sorts what was sent
// and compares all of it. A new query parameter has to be added to every row at its sorted place:
// fromDate stands after currencyIds, and toDate comes last.
void TstTrialBalance::querySendsTheChosenFilters_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("onlyCustomers");
    QTest::addColumn<bool>("dates");
    QTest::addColumn<QStringList>("expected");
    const QStringList plain{"accountLevel=ledger", "branchId=3", "currencyIds=2", "onlyCustomers=false", "periodId=1"};
    QTest::newRow("first currency") << "" << false << false << plain;
    // The profile's currency 3 wins over currency 2, which the first row gets from the list.
    QTest::newRow("profile's base currency")
        << "3" << false << false
        << QStringList{"accountLevel=ledger", "branchId=3", "currencyIds=3", "onlyCustomers=false", "periodId=1"};
    QTest::newRow("only customers")
        << "" << true << false
        << QStringList{"accountLevel=ledger", "branchId=3", "currencyIds=2", "onlyCustomers=true", "periodId=1"};
    QTest::newRow("date range") << "" << false << true
                                << QStringList{"accountLevel=ledger", "branchId=3", "currencyIds=2",
                                               "fromDate=2024-04-01", "onlyCustomers=false", "periodId=1",
                                               "toDate=2024-05-01"};
}

void TstTrialBalance::querySendsTheChosenFilters()
{
    QFETCH(QString, base);
    QFETCH(bool, onlyCustomers);
    QFETCH(bool, dates);
    QFETCH(QStringList, expected);
    // The base currency has to be known before the page opens, since the first load already uses
    // it. An empty value keeps what init() set.
    if (!base.isEmpty())
        h.setBaseCurrency(QVariantMap{{"id", base}, {"symbol", "EUR"}});
    TrialBalancePage *page = open();
    QVERIFY(page);
    if (onlyCustomers) {
        QTest::mouseClick(page->onlyCustomersChip()->toggle(), Qt::LeftButton);
        // Two requests: the load on opening and the one the chip starts by itself. The dates below
        // are different: they are set on the controller and sent with Show.
        QTRY_COMPARE(h.app->server.count("GET", api(kTrial)), 2);
    }
    if (dates) {
        page->controller()->setUseDateRange(true);
        page->controller()->setFromDate(QStringLiteral("2024-04-01"));
        page->controller()->setToDate(QStringLiteral("2024-05-01"));
        QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
        QTRY_COMPARE(h.app->server.count("GET", api(kTrial)), 2);
    }
    // Waits for the last load to end, so no request of this row is still running when the next row
    // resets the server.
    QTRY_VERIFY(!page->controller()->loading());
    QStringList sent;
    for (const auto &item : h.lastQuery(kTrial).queryItems())
        sent << item.first + QLatin1Char('=') + item.second;
    sent.sort();
    QCOMPARE(sent, expected);
}

// The expected values run name, number, currency, debit turnover, credit turnover, debit balance,
// credit balance. The signed balance is split over the last two: -250 becomes 250 and 0, and 250
// becomes 0 and 250.
void TstTrialBalance::rowAmounts_data()
{
    QTest::addColumn<QJsonValue>("currencies");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("debit balance") << QJsonValue(QJsonArray{amounts(400, 150, -250)})
                                   << QStringList{"Cash", "1101", "USD", "400", "150", "250", "0"};
    QTest::newRow("credit balance") << QJsonValue(QJsonArray{amounts(400, 650, 250)})
                                    << QStringList{"Cash", "1101", "USD", "400", "650", "0", "250"};
    // Figures and the currency id may come as text. "-1,250.5" is read with its grouping comma and
    // shown as a debit balance of 1,250.5; the id "3" still finds EUR.
    QTest::newRow("text amounts") << QJsonValue(QJsonArray{QJsonObject{
        {"currencyId", "3"}, {"debit", "1,250.5"}, {"credit", "0"}, {"balance", "-1,250.5"}}})
                                  << QStringList{"Cash", "1101", "EUR", "1,250.5", "0", "1,250.5", "0"};
    // The second entry is in another currency, so adding it would mix the two. The row shows 10,
    // not 910.
    QTest::newRow("several: the first only")
        << QJsonValue(QJsonArray{amounts(10, 0, -10), amounts(900, 0, -900, 3)})
        << QStringList{"Cash", "1101", "USD", "10", "0", "10", "0"};
    // Where no entry can be read, the row stays in the list with a dash for the currency and zeros
    // for the amounts.
    const QStringList zeros{"Cash", "1101", "\u2014", "0", "0", "0", "0"};
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << zeros;
    QTest::newRow("empty") << QJsonValue(QJsonArray{}) << zeros;
    // The first entry decides: it is the number 5, so the row shows zeros, and the readable entry
    // behind it is not used instead.
    QTest::newRow("not maps") << QJsonValue(QJsonArray{5, amounts(10, 0, -10)}) << zeros;
    QTest::newRow("not a list") << QJsonValue(QJsonObject{{"debit", 3}}) << zeros;
}

void TstTrialBalance::rowAmounts()
{
    QFETCH(QJsonValue, currencies);
    QFETCH(QStringList, expected);
    h.app->server.setRoute("GET", api(kTrial), FakeReply::json(QJsonArray{account("1101", "Cash", currencies)}));
    TrialBalancePage *page = open();
    QVERIFY(page);
    QCOMPARE(page->cards()->rowCount(), 1);
    QCOMPARE(cardLine(page->cards()->card(0)), expected);
    // Debit side red, credit side green.
    QCOMPARE(page->cards()->card(0).lines.at(1).tone, CardTone::negative);
    // The tone goes with the column and not with the amount: the rows that show nothing but zeros
    // expect the same two tones.
    QCOMPARE(page->cards()->card(0).lines.at(4).tone, CardTone::positive);
}

void TstTrialBalance::hideZeroHidesTurnoverWithoutBalance()
{
    TrialBalancePage *page = open();
    QVERIFY(page);
    TrialBalanceController *c = page->controller();
    QCOMPARE(page->cards()->rowCount(), 3);
    QCOMPARE(c->totalDebit().value(), 520.0);
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("3 records"));
    // Counted after the first load, so the comparison at the end shows whether hiding rows caused
    // another request.
    const int sent = h.app->server.count("GET", api(kTrial));

    // The agents have a turnover of 70 on both sides but a balance of 0. The filter looks at the
    // balance, so they go.
    QTest::mouseClick(page->hideZeroChip()->toggle(), Qt::LeftButton);
    QCOMPARE(page->cards()->rowCount(), 2);
    QCOMPARE(page->cards()->card(1).title, QStringLiteral("Bank"));
    // The agents' turnover leaves the totals with their row.
    QCOMPARE(c->totalDebit().value(), 450.0);
    // 150 + 325. The two balance totals keep their values, because the hidden row added 0 to them.
    QCOMPARE(c->totalCredit().value(), 475.0);
    QCOMPARE(c->totalDebitBalance().value(), 250.0);
    QCOMPARE(c->totalCreditBalance().value(), 275.0);
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("2 records"));
    // The four labels are found in the order debit, credit, debit balance, credit balance. The
    // lists of expected texts here and in the next case depend on that order.
    const QList<QLabel *> totals = page->frame()->totals()->findChildren<QLabel *>(QStringLiteral("plTotal"));
    QCOMPARE(totals.size(), 4);
    const QStringList shown{QStringLiteral("450"), QStringLiteral("475"), QStringLiteral("250"), QStringLiteral("275")};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(totals.at(i)->text().contains(shown.at(i)), qPrintable(totals.at(i)->text()));
    QVERIFY(c->filterSummary().endsWith(l10n().rptHideZeroBalance()));
    // Hiding is the page's own: nothing is asked again.
    QCOMPARE(h.app->server.count("GET", api(kTrial)), sent);
}

// A figure no double holds whole shows the dash in its own cells and is left
// out of the totals, which say so; the others still add up.
void TstTrialBalance::unreadableFigureIsLeftOutAndMarked()
{
    // The body is raw text so that the figures reach the page as written here: 1e308 as a number
    // and "inf" as a string. Both belong to the bank; its credit of 325 stays readable.
    h.app->server.setRoute(
        "GET", api(kTrial),
        FakeReply::raw(R"([{"accountId":"1101","accountName":"Cash","currencies":[
                              {"currencyId":2,"debit":400,"credit":150,"balance":-250}]},
                           {"accountId":"2101","accountName":"Bank","currencies":[
                              {"currencyId":2,"debit":1e308,"credit":325,"balance":"inf"}]}])",
                       200, "application/json"));
    TrialBalancePage *page = open();
    QVERIFY(page);
    QCOMPARE(page->cards()->rowCount(), 2);
    // The bank's debit costs one cell, but its balance costs two: without a sign it cannot be
    // given to either the debit or the credit side.
    QCOMPARE(cardLine(page->cards()->card(1)),
             (QStringList{"Bank", "2101", "USD", "\u2014", "325", "\u2014", "\u2014"}));
    const QList<QLabel *> totals = page->frame()->totals()->findChildren<QLabel *>(QStringLiteral("plTotal"));
    QCOMPARE(totals.size(), 4);
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    // Debit keeps the 400 of Cash, credit adds up to 150 + 325 = 475 without a mark, debit balance
    // keeps 250, and credit balance is left with 0. The angle brackets fix the whole text, so
    // 1,400 would not pass for 400.
    const QStringList shown{QStringLiteral(">400 *<"), QStringLiteral(">475<"), QStringLiteral(">250 *<"),
                            QStringLiteral(">0 *<")};
    const QStringList tips{note, QString(), note, note};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(totals.at(i)->text().contains(shown.at(i)), qPrintable(totals.at(i)->text()));
        // Compared both ways: the marked totals must carry the note, and the credit total must
        // not.
        QCOMPARE(totals.at(i)->toolTip().contains(note), !tips.at(i).isEmpty());
    }
}

// Two different refusals. Level 1 is stopped for want of the right; level 0 passes that check and
// is stopped because hiding zero balances leaves no row to export.
void TstTrialBalance::exportChecks_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("hideAll");
    QTest::addColumn<QString>("snack");
    QTest::newRow("level 1") << 1 << false << l10n().dcAccessDenied();
    QTest::newRow("every row hidden") << 0 << true << l10n().rptEmpty();
}

void TstTrialBalance::exportChecks()
{
    QFETCH(int, level);
    QFETCH(bool, hideAll);
    QFETCH(QString, snack);
    // The one account has a balance of 0, so the hide-zero chip empties the list.
    h.app->server.setRoute("GET", api(kTrial),
                           FakeReply::json(QJsonArray{account("2301", "Agents", QJsonArray{amounts(70, 70, 0)})}));
    TrialBalancePage *page = open();
    QVERIFY(page);
    if (hideAll) {
        QTest::mouseClick(page->hideZeroChip()->toggle(), Qt::LeftButton);
        QCOMPARE(page->cards()->rowCount(), 0);
        QVERIFY(page->listArea()->emptyLabel()->isVisible());
        QCOMPARE(page->listArea()->emptyLabel()->text(), l10n().rptEmpty());
    }
    // Set after the page has opened, so the case tests the check made at the export and not one
    // made on opening.
    ReportsHarness::setLevel(level);
    TestApp::run(page->controller()->exportExcel());
    QTRY_VERIFY(h.snacks().contains(snack));
    QCOMPARE(h.app->server.count("GET", api(kExport)), 0);
}

void TstTrialBalance::exportFetchesTheServersSpreadsheet()
{
    h.app->server.setRoute("GET", api(kExport), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    TrialBalancePage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->chip(QStringLiteral("export"))->button(), Qt::LeftButton);
    // The share sheet is called last, so by then the request has been recorded and the file has
    // its name.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QUrlQuery query = h.lastQuery(kExport);
    QCOMPARE(query.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(query.queryItemValue("currencyIds"), QStringLiteral("2"));
    // Hiding zero balances is done in the page, so it is not among the filters the server gets for
    // the spreadsheet.
    QVERIFY(!query.hasQueryItem("hideZero"));
    // value(0) gives an empty string when no path was shared, so the name check fails instead of
    // the access.
    const QFileInfo file(h.app->plugins.shareSheet->calls.first().paths.value(0));
    QVERIFY2(file.fileName().startsWith(QStringLiteral("trial_balance_")), qPrintable(file.fileName()));
    QCOMPARE(file.suffix(), QStringLiteral("xlsx"));
}

void TstTrialBalance::exportFollowsItsOwnRight_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::newRow("its right refused, every other given") << false;
    QTest::newRow("its right given, every other refused") << true;
}

// The export answers to the report's own key and action, whatever the
// other rights say.
void TstTrialBalance::exportFollowsItsOwnRight()
{
    QFETCH(bool, allowed);
    h.app->server.setRoute("GET", api(kExport), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    TrialBalancePage *page = open();
    QVERIFY(page);
    // The two tables are opposites, so a check against any other key or action fails in both rows:
    // it would be refused by the first table and let through by the second.
    const PermissionTable rights = allowed ? PermissionTable::only(QStringLiteral("trialBalance"), QStringLiteral("excel"))
                                           : PermissionTable::allBut(QStringLiteral("trialBalance"), QStringLiteral("excel"));
    rights.install();
    QTest::mouseClick(page->chip(QStringLiteral("export"))->button(), Qt::LeftButton);
    if (allowed) {
        QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
        QCOMPARE(h.app->server.count("GET", api(kExport)), 1);
        return;
    }
    QTRY_VERIFY(h.snacks().contains(l10n().dcAccessDenied()));
    // Shows that the refusal came from asking for this very right, not from some other check that
    // gives the same message.
    QVERIFY(rights.wasAsked(QStringLiteral("trialBalance"), QStringLiteral("excel")));
    QCOMPARE(h.app->server.count("GET", api(kExport)), 0);
}

void TstTrialBalance::printSendsSevenColumns()
{
    h.app->server.setRoute("POST", api("/reports/render-tabular"), FakeReply::raw("<html>t</html>", 200, "text/html"));
    TrialBalancePage *page = open();
    QVERIFY(page);
    // Ctrl+P presses Print.
    page->activateWindow();
    // A shortcut is matched in the active window, so the window is activated before the key is
    // sent.
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(!h.lastPrint().isEmpty());
    // The printed page is shared once the print answers; wait so no late share spills into the next case.
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QJsonObject body = h.lastPrint();
    QCOMPARE(body.value("title").toString(), l10n().homeTrialBalance());
    const QJsonArray columns = body.value("columns").toArray();
    // The column titles are also the keys of the row objects, as the lookups below show, so two
    // columns must not share a title.
    const QStringList expectedColumns{l10n().rptNumber(),        l10n().homeAccount(),
                                      l10n().homeCurrency(),     l10n().rptDebitTurnover(),
                                      l10n().rptCreditTurnover(), l10n().rptDebitBalanceLabel(),
                                      l10n().rptCreditBalanceLabel()};
    QCOMPARE(columns.toVariantList().size(), 7);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(columns.at(i).toString(), expectedColumns.at(i));
    const QJsonArray rows = body.value("rows").toArray();
    QCOMPARE(rows.size(), 3);
    const QJsonObject cash = rows.first().toObject();
    // The number, name and currency go as text, the four amounts as numbers.
    QCOMPARE(cash.value(expectedColumns.at(0)), QJsonValue("1101"));
    QCOMPARE(cash.value(expectedColumns.at(1)), QJsonValue("Cash"));
    QCOMPARE(cash.value(expectedColumns.at(2)), QJsonValue("USD"));
    QCOMPARE(cash.value(expectedColumns.at(3)).toDouble(), 400.0);
    QVERIFY(cash.value(expectedColumns.at(5)).isDouble());
    QCOMPARE(cash.value(expectedColumns.at(5)).toDouble(), 250.0);
    QCOMPARE(cash.value(expectedColumns.at(6)).toDouble(), 0.0);
}

// Two loads overlap and are answered in reverse order; the page must keep the answer to the later
// choice.
void TstTrialBalance::latestLevelWins()
{
    TrialBalancePage *page = open();
    QVERIFY(page);
    // Set after open(), so the first load still shows the three accounts. The handler names its
    // single account after the level asked for, so the card's title tells whose answer is on show.
    h.app->server.setHandler([](const RecordedRequest &request) -> std::optional<FakeReply> {
        if (request.path != api(kTrial))
            return std::nullopt;
        const QString level = request.query.queryItemValue("accountLevel");
        return FakeReply::json(QJsonArray{account("1", level.toUtf8().constData(), QJsonArray{amounts(1, 0, -1)})});
    });
    FakeHold subsidiary = h.app->server.hold("GET", api(kTrial));
    FakeHold detailed = h.app->server.hold("GET", api(kTrial));
    QTest::mouseClick(page->levelBar()->chips().at(1), Qt::LeftButton);
    // Each click waits until its request is held, which fixes which hold has which level before
    // the releases begin.
    QTRY_COMPARE(subsidiary.caught(), 1);
    QTest::mouseClick(page->levelBar()->chips().at(2), Qt::LeftButton);
    QTRY_COMPARE(detailed.caught(), 1);
    detailed.release();
    QTRY_COMPARE(page->cards()->rowCount(), 1);
    QTRY_COMPARE(page->cards()->card(0).title, QStringLiteral("detailed"));
    QVERIFY(!page->controller()->loading());
    // The earlier answer comes last and is dropped.
    subsidiary.release();
    // The title must be checked after the late answer has been handled; checked earlier, it would
    // be right even if that answer were about to replace it.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    QVERIFY(eventBarrier());
    QCOMPARE(page->cards()->card(0).title, QStringLiteral("detailed"));
    QCOMPARE(page->controller()->accountLevel(), QStringLiteral("detailed"));
    QVERIFY(!page->controller()->loading());
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TstTrialBalance)
#include "tst_trial_balance.moc"
