// The debtors and creditors list through its route, with real widgets against
// the fake server: the first query, the filters of the sheet, the client
// filters, the totals per currency, OK marking, print and export.

#include "debtors_harness.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/pages/debtors/debtors_list/debtors_creditors_list_controller.h"
#include "presentation/pages/debtors/debtors_list/debtors_list_page.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QString kReport = QStringLiteral("/reports/debtors-creditors");

// The type is left out when null. Both forms are served: account 58's -30 has no type and must be
// read as a debit from its sign alone.
QJsonObject balance(int currency, double amount, const char *type = nullptr)
{
    QJsonObject b{{"currencyId", currency}, {"balance", amount}};
    if (type)
        b.insert("balanceType", type);
    return b;
}

// The cases below count on these figures: four balances, of which USD 100 and 30 are debits, EUR
// 50.5 is a credit and the last is 0. Sara has no last activity, and Reza has neither that nor a
// number, which the printed lines show as empty cells.
QJsonArray threeAccounts()
{
    return QJsonArray{
        QJsonObject{{"accountId", 57}, {"accountNumber", "C-57"}, {"accountName", "Ali Rahimi"}, {"ledgerId", 32},
                    {"subsidiaryId", 1}, {"lastActivity", "2024-05-01"}, {"okStatus", "ok"},
                    {"currencies", QJsonArray{balance(2, -100, "debtor"), balance(3, 50.5, "creditor")}}},
        QJsonObject{{"accountId", 58}, {"accountNumber", "C-58"}, {"accountName", "Sara Karimi"},
                    {"currencies", QJsonArray{balance(2, -30)}}},
        QJsonObject{{"accountId", 59}, {"accountName", "Reza"}, {"currencies", QJsonArray{balance(2, 0)}}},
    };
}

QList<qint64> accountIds(const DebtorsCreditorsListController *c)
{
    QList<qint64> ids;
    for (const DebtorsAccountRow &row : c->rows())
        ids << row.accountId;
    return ids;
}

// Tells a filter that drops a whole account from one that takes a balance out of an account that
// stays: with a debit minimum of 1000, account 57 remains with one balance instead of two.
int balanceCount(const DebtorsCreditorsListController *c)
{
    int count = 0;
    for (const DebtorsAccountRow &row : c->rows())
        count += int(row.currencies.size());
    return count;
}
} // namespace

class TstDebtorsListPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    // Runs before each table row. The report must be served before a case opens the page, because
    // opening it sends the first search; cases that need another first answer replace the route
    // before calling open().
    void init()
    {
        h.reset();
        h.app->server.setRoute("GET", api(kReport), FakeReply::json(threeAccounts()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void firstQuery_data();
    void firstQuery();
    void groupSwitchDecidesTheGroupSent_data();
    void groupSwitchDecidesTheGroupSent();
    void clientFiltersNarrowTheRows_data();
    void clientFiltersNarrowTheRows();
    void selectionLeavesWithItsRow();
    void totalsStayPerCurrency();
    void oneCurrencyHasOneTotal();
    void unreadableBalanceIsLeftOutAndMarked();
    void okMarking_data();
    void okMarking();
    void actionsWithoutSelectionWarn();
    void rowMenuFollowsPermissions();
    void printSharesOneLinePerBalanceAndTotals();
    void exportAsksTheServerSpreadsheet();
    void failedSearchShowsItsMessageAndRetries();
    void newerSearchWins();

private:
    DebtorsListPage *open() { return h.open<DebtorsListPage>(DebtorsRoutes::debtorsList); }
    BottomSheet *openFilters(DebtorsListPage *page) { return page->frame()->toolbar()->openSheet(); }
    void pressShowIn(BottomSheet *)
    {
        FilterToolbar *bar = qobject_cast<DebtorsListPage *>(Router::instance().currentPage())->frame()->toolbar();
        QTest::mouseClick(bar->sheetShowButton()->button(), Qt::LeftButton);
    }

    DebtorsHarness h;
};

void TstDebtorsListPage::firstQuery_data()
{
    QTest::addColumn<bool>("withCurrencies");
    QTest::addColumn<QString>("currencyIds");
    QTest::newRow("first currency") << true << "2";
    QTest::newRow("no currencies") << false << "";
}

void TstDebtorsListPage::firstQuery()
{
    QFETCH(bool, withCurrencies);
    QFETCH(QString, currencyIds);
    // Replaces the two currencies of the harness before the page opens, since the first search
    // already depends on them.
    if (!withCurrencies)
        h.app->server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
    QVERIFY(open());
    QCOMPARE(h.app->server.count("GET", api(kReport)), 1);
    const QUrlQuery q = h.lastQuery(kReport);
    QCOMPARE(q.queryItemValue("branchId"), QStringLiteral("3"));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("1"));
    // The date range runs back one month from the fixed clock: 2024-05-10 gives 2024-04-10.
    QCOMPARE(q.queryItemValue("fromDate"), QStringLiteral("2024-04-10"));
    QCOMPARE(q.queryItemValue("toDate"), QStringLiteral("2024-05-10"));
    // queryItemValue gives an empty string for a missing item as well as for an empty one, so
    // presence is checked apart: without currencies the parameter is still sent, with no value.
    QVERIFY(q.hasQueryItem("currencyIds"));
    QCOMPARE(q.queryItemValue("currencyIds"), currencyIds);
    QCOMPARE(q.queryItemValue("LedgerIds"), QStringLiteral("32"));
    QCOMPARE(q.queryItemValue("groupId"), QStringLiteral("0"));
}

// 5 is the id of VIP, the one group the harness serves. With the switch off, the query goes back
// to 0 although VIP was picked before.
void TstDebtorsListPage::groupSwitchDecidesTheGroupSent_data()
{
    QTest::addColumn<bool>("switchOffAgain");
    QTest::addColumn<QString>("groupId");
    QTest::newRow("switch on") << false << "5";
    QTest::newRow("switch off again") << true << "0";
}

void TstDebtorsListPage::groupSwitchDecidesTheGroupSent()
{
    QFETCH(bool, switchOffAgain);
    QFETCH(QString, groupId);
    DebtorsListPage *page = open();
    QVERIFY(page);
    BottomSheet *sheet = openFilters(page);
    QVERIFY(sheet);
    auto *useGroup = sheet->findChild<SystemSwitchTile *>(QStringLiteral("debtorsUseGroupField"));
    QVERIFY(useGroup);
    SystemSearchSelect *group = sheet_test::searchSelect(sheet, AppLocalizations::of().sysUsGroup());
    QVERIFY(group);
    // The group select is enabled by the switch, so the switch has to be clicked before a group
    // can be chosen.
    QVERIFY(!group->options().enabled);
    QTest::mouseClick(useGroup->toggle(), Qt::LeftButton);
    QVERIFY(group->options().enabled);
    QVERIFY(sheet_test::choose(group, QStringLiteral("VIP")));
    if (switchOffAgain)
        QTest::mouseClick(useGroup->toggle(), Qt::LeftButton);
    pressShowIn(sheet);
    QTRY_COMPARE(h.app->server.count("GET", api(kReport)), 2);
    QCOMPARE(h.lastQuery(kReport).queryItemValue("groupId"), groupId);
}

// The minimum applies to the chosen side alone, and a balance equal to it passes. With 31 on the
// debit side, the 30 of account 58 goes and its row with it, which leaves 57 and 59 with three
// balances. With 1000 the debit of 100 goes too, but 57 stays for its EUR credit.
void TstDebtorsListPage::clientFiltersNarrowTheRows_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("minSide");
    QTest::addColumn<QList<qint64>>("accounts");
    QTest::addColumn<int>("balances");
    const QString both = QStringLiteral("Debtors & Creditors");
    QTest::newRow("everything") << both << "" << "Debtor" << QList<qint64>{57, 58, 59} << 4;
    QTest::newRow("minimum equal to a balance passes") << both << "30" << "Debtor" << QList<qint64>{57, 58, 59} << 4;
    QTest::newRow("minimum above it drops the row") << both << "31" << "Debtor" << QList<qint64>{57, 59} << 3;
    QTest::newRow("minimum keeps the other side") << both << "1000" << "Debtor" << QList<qint64>{57, 59} << 2;
    // A zero balance counts on the creditor side: Reza's 0 is below the creditor minimum of 60 and
    // goes, while the debtor minimums above leave it alone. For the same reason the debtor choice
    // below drops it and the creditor choice keeps it. The EUR 50.5 goes as well, so 57 and 58
    // keep their USD debits.
    QTest::newRow("creditor minimum") << both << "60" << "Creditor" << QList<qint64>{57, 58} << 2;
    // A lone point is no number, so no minimum applies and the four balances stay.
    QTest::newRow("unreadable minimum") << both << "." << "Debtor" << QList<qint64>{57, 58, 59} << 4;
    QTest::newRow("debtors only") << "Debtor" << "" << "Debtor" << QList<qint64>{57, 58} << 2;
    QTest::newRow("creditors only") << "Creditor" << "" << "Debtor" << QList<qint64>{57, 59} << 2;
}

void TstDebtorsListPage::clientFiltersNarrowTheRows()
{
    QFETCH(QString, side);
    QFETCH(QString, minimum);
    QFETCH(QString, minSide);
    QFETCH(QList<qint64>, accounts);
    QFETCH(int, balances);
    DebtorsListPage *page = open();
    QVERIFY(page);
    BottomSheet *sheet = openFilters(page);
    QVERIFY(pickInDropdown(sheet, QStringLiteral("Account status"), side));
    QVERIFY(pickInDropdown(sheet, QStringLiteral("Min balance side"), minSide));
    auto *field = sheet->findChild<SystemTextField *>(QStringLiteral("debtorsMinBalanceField"));
    QVERIFY(field);
    // These filters act as they are picked and typed; Show is not pressed. An empty minimum types
    // nothing.
    QTest::keyClicks(field->lineEdit(), minimum);
    DebtorsCreditorsListController *c = page->controller();
    QCOMPARE(accountIds(c), accounts);
    QCOMPARE(balanceCount(c), balances);
    // No server call: the rows were narrowed here.
    QCOMPARE(h.app->server.count("GET", api(kReport)), 1);
    QCOMPARE(page->cards()->rowCount(), accounts.size());
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: %1").arg(accounts.size()));
}

// A selected row that a filter takes away must not stay selected, or the actions would work on an
// account no longer listed. Here 31 removes account 58, whose debit is 30, and the selection does
// not pass to the first card.
void TstDebtorsListPage::selectionLeavesWithItsRow()
{
    DebtorsListPage *page = open();
    QVERIFY(page);
    sheet_test::tapRow(page->listArea(), 1);
    QCOMPARE(page->controller()->selected()->accountId, 58);
    QVERIFY(page->cardAt(1).selected);
    BottomSheet *sheet = openFilters(page);
    QTest::keyClicks(sheet->findChild<SystemTextField *>(QStringLiteral("debtorsMinBalanceField"))->lineEdit(), "31");
    QVERIFY(!page->controller()->selected());
    QVERIFY(!page->cardAt(0).selected);
}

void TstDebtorsListPage::totalsStayPerCurrency()
{
    DebtorsListPage *page = open();
    QVERIFY(page);
    QVERIFY(page->totalsStrip()->isVisible());
    QStringList shown;
    for (QLabel *label : page->totalLabels())
        shown << debtorsPlainText(label->text());
    // Three labels per currency: symbol, debits, credits. USD has 100 + 30 = 130 and no credit,
    // EUR has 50.5 in credit; amounts of different currencies are not added together.
    QCOMPARE(shown, (QStringList{"USD", "130", "0", "EUR", "0", "50.5"}));
}

void TstDebtorsListPage::oneCurrencyHasOneTotal()
{
    // Both balances of this account are in USD. The strip then drops the symbol label and shows
    // debits and credits alone; 30.125 is rounded up to 30.13.
    h.app->server.setRoute(
        "GET", api(kReport),
        FakeReply::json(QJsonArray{QJsonObject{{"accountId", 58}, {"accountName", "Sara"},
                                               {"currencies", QJsonArray{balance(2, -30.125), balance(2, 12)}}}}));
    DebtorsListPage *page = open();
    QVERIFY(page);
    QStringList shown;
    for (QLabel *label : page->totalLabels())
        shown << debtorsPlainText(label->text());
    // USD, the chosen currency, has two digits.
    QCOMPARE(shown, (QStringList{"30.13", "12"}));
}

// A balance no double holds whole shows the dash on both sides; the totals
// leave it out, each marked " *" with its note as the tool tip.
void TstDebtorsListPage::unreadableBalanceIsLeftOutAndMarked()
{
    // 1e308 is far above 2^53, up to which a double holds each whole number. The readable -30
    // still gives a debit total of 30, and the credit total is a marked 0 although the unreadable
    // balance is positive.
    h.app->server.setRoute(
        "GET", api(kReport),
        FakeReply::json(QJsonArray{QJsonObject{{"accountId", 58}, {"accountName", "Sara"},
                                               {"currencies", QJsonArray{balance(2, -30), balance(2, 1e308)}}}}));
    DebtorsListPage *page = open();
    QVERIFY(page);
    QStringList shown;
    QStringList notes;
    for (QLabel *label : page->totalLabels()) {
        shown << debtorsPlainText(label->text());
        notes << label->toolTip();
    }
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    QCOMPARE(shown, (QStringList{"30 *", "0 *"}));
    QCOMPARE(notes, (QStringList{note, note}));
    QVERIFY2(page->cardAt(0).lines.at(1).cell.contains(QStringLiteral("\u2014")), qPrintable(page->cardAt(0).lines.at(1).cell));
}

// The chip decides the flag sent, 1 for ok and 0 for not-ok. In the declined row the flag and the
// snack are fillers: the case returns before it compares them.
void TstDebtorsListPage::okMarking_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<int>("okey");
    QTest::addColumn<QString>("snack");
    QTest::newRow("ok accepted") << true << 200 << "ok" << 1 << "Marked as OK";
    QTest::newRow("not ok accepted") << true << 200 << "not-ok" << 0 << "Marked as Not OK";
    QTest::newRow("refused") << true << 400 << "ok" << 1 << "Locked";
    QTest::newRow("declined") << false << 200 << "ok" << 1 << "";
}

void TstDebtorsListPage::okMarking()
{
    QFETCH(bool, confirm);
    QFETCH(int, status);
    QFETCH(QString, chip);
    QFETCH(int, okey);
    QFETCH(QString, snack);
    h.app->server.setRoute("PUT", api("/accounts/57/okey"),
                           status == 200 ? FakeReply::json(QJsonObject{{"ok", true}})
                                         : FakeReply::json(QJsonObject{{"message", "Locked"}}, status));
    DebtorsListPage *page = open();
    QVERIFY(page);
    sheet_test::tapRow(page->listArea(), 0);
    // The answer is prepared before the click that brings up the confirm dialog. The shared flag
    // turns true once the dialog has been answered, which keeps the later checks from running too
    // early.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(confirm);
    QTest::mouseClick(page->chip(chip)->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    if (!confirm) {
        // A request that must not come cannot be polled for. The barrier lets requests already on
        // their way arrive first, so that a late PUT would show in the count.
        QVERIFY(h.app->requestBarrier());
        QCOMPARE(h.app->server.count("PUT", api("/accounts/57/okey")), 0);
        QCOMPARE(h.app->server.count("GET", api(kReport)), 1);
        return;
    }
    // The list is searched again after a refusal as well as after a success: the row with status
    // 400 passes here too.
    QTRY_COMPARE(h.app->server.count("GET", api(kReport)), 2);
    const QList<RecordedRequest> puts = h.app->server.requests("PUT", api("/accounts/57/okey"));
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.first().json().toObject(), (QJsonObject{{"okey", okey}}));
    QTRY_VERIFY2(h.snacks().contains(snack), qPrintable(h.snacks().join(',')));
    QTRY_VERIFY(!page->controller()->busy());
    QVERIFY(!page->controller()->selected());
}

void TstDebtorsListPage::actionsWithoutSelectionWarn()
{
    DebtorsListPage *page = open();
    QVERIFY(page);
    for (const QString &id : {QStringLiteral("ok"), QStringLiteral("statement"), QStringLiteral("details")}) {
        // The three chips give the same text, so the earlier snack is cleared first; otherwise the
        // wait could be met by the previous chip's warning.
        Utils::resetForTest();
        h.snackSpy->clear();
        QTest::mouseClick(page->chip(id)->button(), Qt::LeftButton);
        QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Please select an account")});
    }
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(Router::instance().currentRoute(), DebtorsRoutes::debtorsList);
}

void TstDebtorsListPage::rowMenuFollowsPermissions()
{
    // Level 2 hides an action: not-ok is missing from the row menu and its chip's gate is
    // invisible. Level 1 keeps the action in the menu but disabled, as ok shows. The others get 0
    // and are listed. The lookup is set before the page opens so that its first cards are built
    // with it.
    PermissionGate::setLevelLookup([](const QString &resource, const QString &action) {
        if (resource != QLatin1String("debtorsAndCreditorsList"))
            return 0;
        return action == QLatin1String("not-ok") ? 2 : action == QLatin1String("ok") ? 1 : 0;
    });
    DebtorsListPage *page = open();
    QVERIFY(page);
    QStringList ids;
    bool okEnabled = true;
    for (const RecordCardButton &button : page->cardAt(0).buttons) {
        ids << button.id;
        if (button.id == QLatin1String("ok"))
            okEnabled = button.enabled;
    }
    QCOMPARE(ids, (QStringList{"details", "accountBalance", "statement", "ok"}));
    QVERIFY(!okEnabled);
    QVERIFY(page->chip(QStringLiteral("not-ok"))->gate()->level() == 2);
    QVERIFY(!page->chip(QStringLiteral("not-ok"))->gate()->isVisible());
    QCOMPARE(page->chip(QStringLiteral("ok"))->gate()->level(), 1);
    // A row action selects its row first.
    emit page->listArea()->rowButton(1, QStringLiteral("accountBalance"));
    QTRY_COMPARE(Router::instance().currentRoute(), DebtorsRoutes::accountBalance);
    // 58 is the account of row 1, which was not tapped: the row action alone chose it.
    QCOMPARE(Router::instance().arguments().value("accountId").toLongLong(), 58);
}

void TstDebtorsListPage::printSharesOneLinePerBalanceAndTotals()
{
    DebtorsListPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->chip(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QStringList lines = h.sharedLines();
    QCOMPARE(lines.value(0), QStringLiteral("Debtors & Creditors List"));
    QCOMPARE(lines.value(1), QStringLiteral("Account number\tAccount name\tCurrency\tDebit balance\tCredit balance\t"
                                            "Last activity"));
    // One line for each balance: Ali Rahimi has two, and Reza's zero balance is printed with 0 on
    // both sides. The totals follow per currency, with the account number and last activity left
    // blank.
    QCOMPARE(lines.mid(2), (QStringList{"C-57\tAli Rahimi\tUSD\t100\t0\t2024-05-01",
                                        "C-57\tAli Rahimi\tEUR\t0\t50.5\t2024-05-01",
                                        "C-58\tSara Karimi\tUSD\t30\t0\t",
                                        "\tReza\tUSD\t0\t0\t",
                                        "\tTotal\tUSD\t130\t0\t",
                                        "\tTotal\tEUR\t0\t50.5\t"}));
}

void TstDebtorsListPage::exportAsksTheServerSpreadsheet()
{
    h.app->server.setRoute("GET", api("/exports/debtors-creditors"), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    DebtorsListPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->chip(QStringLiteral("export"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QString file = QFileInfo(h.app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^debtors_creditors_\\d+\\.xlsx$")).match(file).hasMatch(),
             qPrintable(file));
    // The export carries the same branch, period, currency, ledger and group values as the first
    // search and adds a format.
    const QUrlQuery q = h.lastQuery(QStringLiteral("/exports/debtors-creditors"));
    QCOMPARE(q.queryItemValue("branchId"), QStringLiteral("3"));
    QCOMPARE(q.queryItemValue("periodId"), QStringLiteral("1"));
    QCOMPARE(q.queryItemValue("currencyIds"), QStringLiteral("2"));
    QCOMPARE(q.queryItemValue("LedgerIds"), QStringLiteral("32"));
    QCOMPARE(q.queryItemValue("groupId"), QStringLiteral("0"));
    QCOMPARE(q.queryItemValue("format"), QStringLiteral("0"));
    QTRY_VERIFY(h.snacks().contains(QStringLiteral("File ready to share")));
}

void TstDebtorsListPage::failedSearchShowsItsMessageAndRetries()
{
    h.app->server.setRoute("GET", api(kReport), FakeReply::json(QJsonObject{{"message", "Boom"}}, 500));
    DebtorsListPage *page = open();
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->errorLabel()->isVisible());
    QCOMPARE(page->listArea()->errorLabel()->text(), QStringLiteral("Boom"));
    QVERIFY(page->controller()->rows().isEmpty());
    QVERIFY(!page->totalsStrip()->isVisible());
    // The good answer is served before the retry. The count is taken just before the click and
    // compared with greater than, so the case does not depend on how many requests the failure
    // itself caused.
    h.app->server.setRoute("GET", api(kReport), FakeReply::json(threeAccounts()));
    const int before = h.app->server.count("GET", api(kReport));
    QTest::mouseClick(page->listArea()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->controller()->rows().size(), 3);
    QVERIFY(h.app->server.count("GET", api(kReport)) > before);
    QVERIFY(page->controller()->error().isEmpty());
}

void TstDebtorsListPage::newerSearchWins()
{
    DebtorsListPage *page = open();
    QVERIFY(page);
    // The hold comes after open(), which would otherwise wait for an answer that is held back. It
    // keeps the second search pending while a third one overtakes it.
    FakeHold hold = h.app->server.hold("GET", api(kReport));
    QTest::mouseClick(page->frame()->toolbar()->showButton()->button(), Qt::LeftButton);
    // The second request must have reached the server before the route changes and the next search
    // starts; otherwise it might not be the held one.
    QTRY_COMPARE(h.app->server.count("GET", api(kReport)), 2);
    h.app->server.setRoute("GET", api(kReport),
                           FakeReply::json(QJsonArray{QJsonObject{{"accountId", 90}, {"accountName", "New"},
                                                                  {"currencies", QJsonArray{balance(2, 5)}}}}));
    // The toolbar ignores Show while busy: the next search starts from the page's refresh.
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("GET", api(kReport)), 3);
    QTRY_COMPARE(accountIds(page->controller()), QList<qint64>{90});
    // The older answer is let go after the newer one was shown. The barrier gives it time to come
    // in, and the rows must still be those of account 90.
    hold.release();
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(accountIds(page->controller()), QList<qint64>{90});
}

QTEST_MAIN(TstDebtorsListPage)
#include "tst_debtors_list_page.moc"
