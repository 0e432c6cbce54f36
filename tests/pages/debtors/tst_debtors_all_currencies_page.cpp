// The all-currencies report through its route, with real widgets against the
// fake server: the query, side and name filters applied at Show, the cards,
// print with its running number, export and the account actions.

#include "debtors_harness.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_controller.h"
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_page.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
const QString kReport = QStringLiteral("/reports/debtors-creditors");

// Three accounts that the filters tell apart: 57 has a USD debit of 100 and a EUR credit of 50, 58
// has a credit alone and no group, 59 has no balances. Alina shares its first letters with Ali, so
// a search for ali must find both.
QJsonArray accounts()
{
    const auto balance = [](int currency, double amount) {
        return QJsonObject{{"currencyId", currency}, {"balance", amount}};
    };
    return QJsonArray{
        QJsonObject{{"accountId", 57}, {"accountName", "Ali Rahimi"}, {"groupName", "VIP"}, {"ledgerId", 32},
                    {"subsidiaryId", 1}, {"currencies", QJsonArray{balance(2, -100), balance(3, 50)}}},
        QJsonObject{{"accountId", 58}, {"accountName", "Sara Karimi"}, {"currencies", QJsonArray{balance(3, 20)}}},
        QJsonObject{{"accountId", 59}, {"accountName", "Alina"}, {"currencies", QJsonArray{}}},
    };
}

// The ids keep the controller's order, so the comparisons check order as well as membership.
QList<qint64> ids(const DebtorsAllCurrenciesController *c)
{
    QList<qint64> out;
    for (const DebtorsAccountRow &row : c->rows())
        out << row.accountId;
    return out;
}
} // namespace

class TstDebtorsAllCurrenciesPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    // The report route must be in place before a case opens the page, since opening it starts the
    // first search.
    void init()
    {
        h.reset();
        h.app->server.setRoute("GET", api(kReport), FakeReply::json(accounts()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void firstSearchHasBranchPeriodAndGroupOnly();
    void sideAndNameActAtShow_data();
    void sideAndNameActAtShow();
    void cardsShowTheGroupWithoutNumberOrBadge();
    void printNumbersBalanceLines();
    void exportSendsBranchPeriodAndGroupOnly();
    void balanceChipOpensTheSelectedAccount();

private:
    // Returns after the first search is answered, so the cases count one report request already
    // made, and the Show that follows brings it to two.
    DebtorsAllCurrenciesPage *open() { return h.open<DebtorsAllCurrenciesPage>(DebtorsRoutes::debtorsAllCurrencies); }
    // Sets side and name in the filter sheet; Show when asked.
    void filter(DebtorsAllCurrenciesPage *page, const QString &side, const QString &name, bool show)
    {
        // QVERIFY returns without a value, so this helper must stay void. The name is typed into
        // the field without clearing it first, so call this once per page.
        BottomSheet *sheet = page->frame()->toolbar()->openSheet();
        QVERIFY(sheet);
        QVERIFY(pickInDropdown(sheet, QStringLiteral("Account status"), side));
        auto *field = sheet->findChild<SystemTextField *>(QStringLiteral("debtorsNameField"));
        QVERIFY(field);
        QTest::keyClicks(field->lineEdit(), name);
        if (show)
            QTest::mouseClick(page->frame()->toolbar()->sheetShowButton()->button(), Qt::LeftButton);
    }

    DebtorsHarness h;
};

void TstDebtorsAllCurrenciesPage::firstSearchHasBranchPeriodAndGroupOnly()
{
    DebtorsAllCurrenciesPage *page = open();
    QVERIFY(page);
    const QList<RecordedRequest> sent = h.app->server.requests("GET", api(kReport));
    QCOMPARE(sent.size(), 1);
    // The whole query is compared, so a side, a name or a date sent along would fail here. Branch
    // 3 is that of the harness session.
    QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), QStringLiteral("branchId=3&groupId=0&periodId=1"));
    // Side 2 keeps every row as received, one without balances too.
    QCOMPARE(ids(page->controller()), (QList<qint64>{57, 58, 59}));
    QCOMPARE(page->frame()->toolbar()->summary(), QStringLiteral("Debtors & Creditors"));
}

// Choosing one side drops the balances of the other and then the accounts with none left: debtors
// keep 57 with its USD balance alone, creditors keep 57 with EUR and 58. Account 59 has no
// balances, so it appears when both sides are asked for. The name is trimmed and matched without
// regard to case, so " ALI " finds Ali Rahimi and Alina.
void TstDebtorsAllCurrenciesPage::sideAndNameActAtShow_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::addColumn<int>("balancesOfFirst");
    QTest::newRow("debtors") << "Debtor" << "" << QList<qint64>{57} << 1;
    QTest::newRow("creditors") << "Creditor" << "" << QList<qint64>{57, 58} << 1;
    QTest::newRow("both") << "Debtors & Creditors" << "" << QList<qint64>{57, 58, 59} << 2;
    QTest::newRow("name with spaces and case") << "Debtors & Creditors" << " ALI " << QList<qint64>{57, 59} << 2;
    QTest::newRow("name and side") << "Creditor" << "sara" << QList<qint64>{58} << 1;
}

void TstDebtorsAllCurrenciesPage::sideAndNameActAtShow()
{
    QFETCH(QString, side);
    QFETCH(QString, name);
    QFETCH(QList<qint64>, shown);
    QFETCH(int, balancesOfFirst);
    DebtorsAllCurrenciesPage *page = open();
    QVERIFY(page);
    filter(page, side, name, false);
    // Nothing changes before Show.
    QCOMPARE(ids(page->controller()), (QList<qint64>{57, 58, 59}));
    QTest::mouseClick(page->frame()->toolbar()->sheetShowButton()->button(), Qt::LeftButton);
    // Show asks the server again though neither filter is part of the query. The count rises when
    // the request arrives, before its answer is used, so the end of the search is awaited before
    // the rows are read.
    QTRY_COMPARE(h.app->server.count("GET", api(kReport)), 2);
    QTRY_VERIFY(!page->controller()->searching());
    QCOMPARE(ids(page->controller()), shown);
    QCOMPARE(page->controller()->rows().first().currencies.size(), balancesOfFirst);
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("Count: %1").arg(shown.size()));
}

void TstDebtorsAllCurrenciesPage::cardsShowTheGroupWithoutNumberOrBadge()
{
    DebtorsAllCurrenciesPage *page = open();
    QVERIFY(page);
    const RecordCard card = page->cardAt(0);
    QCOMPARE(card.title, QStringLiteral("Ali Rahimi"));
    QCOMPARE(card.subtitle, QStringLiteral("VIP"));
    QVERIFY(card.chips.isEmpty());
    QVERIFY(card.buttons.isEmpty());
    QCOMPARE(card.lines.size(), 2);
    QCOMPARE(card.lines.at(0).label, QStringLiteral("USD"));
    // The balance of -100 is shown as a debit of 100 with a credit of 0. The direction marks
    // around the numbers are stripped before comparing.
    QCOMPARE(debtorsPlainText(card.lines.at(0).value), QStringLiteral("Debit balance: 100 \u00B7 Credit balance: 0"));
    sheet_test::tapRow(page->listArea(), 1);
    QVERIFY(page->cardAt(1).selected);
    QVERIFY(!page->cardAt(0).selected);
}

void TstDebtorsAllCurrenciesPage::printNumbersBalanceLines()
{
    DebtorsAllCurrenciesPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->chip(QStringLiteral("print"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    // The number runs over balances, not accounts: Ali Rahimi takes 1 and 2, Sara Karimi takes 3.
    // Alina has no balance and so no line. Sara has no group, which leaves her line ending in a
    // tab.
    QCOMPARE(h.sharedLines(), (QStringList{"Debtors & Creditors (All Currencies)",
                                           "Row\tAccount name\tDebit balance\tCredit balance\tCurrency\tGroup",
                                           "1\tAli Rahimi\t100\t0\tUSD\tVIP", "2\tAli Rahimi\t0\t50\tEUR\tVIP",
                                           "3\tSara Karimi\t0\t20\tEUR\t"}));
}

void TstDebtorsAllCurrenciesPage::exportSendsBranchPeriodAndGroupOnly()
{
    h.app->server.setRoute("GET", api("/exports/debtors-creditors"), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    DebtorsAllCurrenciesPage *page = open();
    QVERIFY(page);
    // The filters are applied with Show first, so the page is narrowed to debtors named ali while
    // the export still asks for branch, period and group alone.
    filter(page, QStringLiteral("Debtor"), QStringLiteral("ali"), true);
    QTRY_COMPARE(h.app->server.count("GET", api(kReport)), 2);
    QTRY_VERIFY(!page->controller()->searching());
    QTest::mouseClick(page->chip(QStringLiteral("export"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const QUrlQuery q = h.lastQuery(QStringLiteral("/exports/debtors-creditors"));
    QCOMPARE(q.toString(QUrl::FullyDecoded), QStringLiteral("branchId=3&format=0&groupId=0&periodId=1"));
}

void TstDebtorsAllCurrenciesPage::balanceChipOpensTheSelectedAccount()
{
    DebtorsAllCurrenciesPage *page = open();
    QVERIFY(page);
    // Without a selection the balance chip just warns. After the tap, the statement chip is
    // pressed and hands over the row's account, name, ledger and subsidiary as route arguments.
    QTest::mouseClick(page->chip(QStringLiteral("accountBalance"))->button(), Qt::LeftButton);
    QTRY_COMPARE(h.snacks(), QStringList{QStringLiteral("Please select an account")});
    sheet_test::tapRow(page->listArea(), 0);
    QTest::mouseClick(page->chip(QStringLiteral("statement"))->button(), Qt::LeftButton);
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap arguments = Router::instance().arguments();
    QCOMPARE(arguments.value("accountId").toLongLong(), 57);
    QCOMPARE(arguments.value("accountName").toString(), QStringLiteral("Ali Rahimi"));
    QCOMPARE(arguments.value("ledgerId").toLongLong(), 32);
    QCOMPARE(arguments.value("subsidiaryId").toLongLong(), 1);
}

// The Q_OBJECT class is declared in this source file, so its moc output is included below; without
// it the program does not link.
QTEST_MAIN(TstDebtorsAllCurrenciesPage)
#include "tst_debtors_all_currencies_page.moc"
