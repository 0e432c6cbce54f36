// The customer list opened through its route against the fake server and
// driven as a user does: switches, search, card buttons, prints and export.

#include "customers_harness.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/pages/customers/customer_list/customer_list_controller.h"
#include "presentation/pages/customers/customer_list/customer_list_page.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

namespace {
// The three addresses the page works with: the report it lists, the file export, and the service
// that turns a table into a printable page.
const QString kReport = api("/reports/ledgers/subsidiaries/detail");
const QString kExport = api("/exports/ledgers/subsidiaries/detail");
const QString kPrint = api("/reports/render-tabular");

// Builds one report row. base is the total in the base currency, and balances gives pairs of
// currency id and amount; the two are set apart, so a test can make them disagree. A null aid
// leaves the key out.
QJsonObject customer(const QJsonValue &aid, const QString &number, const QString &name, const QJsonValue &base,
                     const QList<QPair<int, double>> &balances)
{
    QJsonArray currencies;
    for (const auto &[currency, balance] : balances)
        currencies.append(QJsonObject{{"currencyId", currency}, {"balance", balance}});
    QJsonObject row{{"detailId", number}, {"detailName", name}, {"baseCryBalance", base}, {"currencies", currencies}};
    if (!aid.isNull())
        row.insert("aid", aid);
    return row;
}

// The report is an array holding one object. rateless names the currencies without a rate, whose
// balances the prints treat as outside the base total.
QJsonArray report(const QJsonArray &details, const QJsonArray &rateless = {})
{
    return QJsonArray{QJsonObject{{"details", details}, {"ratelessCurrencyIds", rateless}}};
}
} // namespace

// Runs one test per slot against a single harness, with the page opened anew through its route in
// each test.
class TstCustomerListPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        h.start();
    }
    void init() { h.reset(); }
    // printVariants() changes the app's language, which outlives the test, so English is put back
    // here even when a check there fails early.
    void cleanup()
    {
        h.cleanup();
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
    }
    void cleanupTestCase() { h.tearDown(); }

    void queryAndInitialSwitches();
    void switchesInTheSheetShowEveryRow();
    void searchKeepsMatchingRows();
    void amountsReadBySign_data();
    void amountsReadBySign();
    void rowWithoutAidOpensByPosition();
    void statementAndAccountOpenTheirPages();
    void statementRefusedAtPressIsDenied();
    void failedLoadShowsErrorAndRetry();
    void newerLoadWins();
    void printVariants_data();
    void printVariants();
    void printFallsBackToText();
    void exportSendsHideZero_data();
    void exportSendsHideZero();
    void footerSkipsZeroTotals();
    void footerMarksWhatItLeftOut();
    void footerKeepsACurrencyNoBalanceOfWhichReads();

private:
    // Sets the report, goes to the route and waits for the load to end. Null means the route was
    // refused, the page is of another kind or the wait ran out.
    CustomerListPage *open(const QJsonArray &body)
    {
        h.app->server.setRoute("GET", kReport, FakeReply::json(body));
        if (!Router::instance().toNamed(CustomersRoutes::customersPage))
            return nullptr;
        auto *page = qobject_cast<CustomerListPage *>(Router::instance().currentPage());
        if (!page)
            return nullptr;
        // The request count guards against reading loading() before the first load has begun.
        if (!QTest::qWaitFor([&] { return h.app->server.count("GET", kReport) >= 1 && !page->controller()->loading(); }))
            return nullptr;
        return page;
    }

    // The titles in shown order, which stands for the whole result of the filters in a single
    // comparison.
    static QStringList titles(CustomerListPage *page)
    {
        QStringList out;
        for (int i = 0; i < page->cards()->rowCount(); ++i)
            out << page->cards()->card(i).title;
        return out;
    }

    // The filter sheet opened from the toolbar, and its switches in order.
    static QList<ToggleSwitch *> openFilterSwitches(CustomerListPage *page)
    {
        // Opens the sheet with a real click. When no sheet comes the list is empty, so callers
        // that use an index depend on the sheet having opened.
        QTest::mouseClick(page->filterToolbar()->filterBox(), Qt::LeftButton);
        BottomSheet *sheet = page->filterToolbar()->sheet();
        QList<ToggleSwitch *> out;
        if (!sheet)
            return out;
        // The switches come in the order they sit in the sheet, and tests pick them by place: 0
        // hides customers without a base balance, 1 shows empty accounts.
        for (SystemSwitchTile *tile : sheet->findChildren<SystemSwitchTile *>())
            out << tile->toggle();
        return out;
    }

    // Finds the print variant by its action's object name and triggers it without opening the
    // menu. The QVERIFY inside leaves only this helper; a caller would then fail at its own wait
    // for a share.
    void triggerPrint(CustomerListPage *page, const QString &mode)
    {
        QAction *item = page->printMenu()->findChild<QAction *>(mode);
        QVERIFY(item);
        item->trigger();
    }

    CustomersHarness h;
};

// Checks what is asked of the server and what the page hides before the user touches a switch.
void TstCustomerListPage::queryAndInitialSwitches()
{
    // Ali passes. "Zero base" has 20 in a currency but 0 in base, so the switch for base balances
    // hides it. "All zero" has a base of 70 but no currency amount, so it counts as an empty
    // account.
    CustomerListPage *page = open(report({
        customer(11, "C-1", "Ali", 500, {{1, 500}}),
        customer(12, "C-2", "Zero base", 0, {{1, 20}}),
        customer(13, "C-3", "All zero", 70, {{1, 0}, {2, 0}}),
    }));
    QVERIFY(page);
    const RecordedRequest request = h.app->server.requests("GET", kReport).first();
    QCOMPARE(request.query.queryItemValue("branchId"), QStringLiteral("3"));
    // The period with status 0 from the harness, not the first in the list.
    QCOMPARE(request.query.queryItemValue("periodId"), QStringLiteral("9"));
    QCOMPARE(request.query.queryItemValue("ledgerId"), QStringLiteral("32"));
    QCOMPARE(request.query.queryItemValue("subsidiaryIds"), QStringLiteral("1"));
    QCOMPARE(titles(page), QStringList{"Ali"});
    // The summary names the one switch that is on at the start.
    QCOMPARE(page->filterToolbar()->summary(), AppLocalizations::of().clHideWithoutBalance());
    // The harness makes the window narrow enough for cards, which the other tests depend on when
    // they press card buttons.
    QVERIFY(page->listArea()->isShowingCards());
}

// With both filters opened up, the three rows of the first test are shown in the report's order.
void TstCustomerListPage::switchesInTheSheetShowEveryRow()
{
    CustomerListPage *page = open(report({
        customer(11, "C-1", "Ali", 500, {{1, 500}}),
        customer(12, "C-2", "Zero base", 0, {{1, 20}}),
        customer(13, "C-3", "All zero", 70, {{1, 0}, {2, 0}}),
    }));
    QVERIFY(page);
    // The sheet stays open for both clicks; the list behind it follows them at once.
    const QList<ToggleSwitch *> switches = openFilterSwitches(page);
    QCOMPARE(switches.size(), 4);
    QTest::mouseClick(switches.at(1), Qt::LeftButton); // show empty accounts
    QTest::mouseClick(switches.at(0), Qt::LeftButton); // hide without base balance: off
    QCOMPARE(titles(page), (QStringList{"Ali", "Zero base", "All zero"}));
    // The summary changes over with the switches: the hiding one is now off and the showing one is
    // on.
    QCOMPARE(page->filterToolbar()->summary(), AppLocalizations::of().clShowEmptyAccounts());
    // Switches work on the loaded rows.
    QCOMPARE(h.app->server.count("GET", kReport), 1);
}

// Search reads more than the name: Sara is found by a phone number that her card title does not
// show.
void TstCustomerListPage::searchKeepsMatchingRows()
{
    QJsonObject withPhone = customer(12, "C-20", "Sara", 80, {{1, 80}});
    withPhone.insert("phone", "0912 555");
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 500, {{1, 500}}), withPhone}));
    QVERIFY(page);
    // The spaces around the text are dropped, otherwise " 555 " would not be found in "0912 555",
    // which ends with the digits.
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral(" 555 "));
    QCOMPARE(titles(page), QStringList{"Sara"});
    page->searchField()->lineEdit()->clear();
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("aL"));
    QCOMPARE(titles(page), QStringList{"Ali"});
    // Typed after the "aL" still in the field, so the search is for "aLx" and nothing is left.
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("x"));
    QCOMPARE(page->cards()->rowCount(), 0);
    QVERIFY(page->listArea()->emptyLabel()->isVisible());
    QCOMPARE(page->listArea()->emptyLabel()->text(), AppLocalizations::of().clEmpty());
    // With no rows left there is nothing to total, so the footer goes as well.
    QVERIFY(!page->footer()->isVisible());
}

// A positive balance is owed by the customer and is shown as a debtor in the negative tone; a
// negative one is a creditor in the positive tone. The minus itself is not shown: -250.5 reads
// "250.5 Cr".
void TstCustomerListPage::amountsReadBySign_data()
{
    QTest::addColumn<double>("balance");
    // The text expected on the currency line. Its part before the space, "1,500" of "1,500 Dr", is
    // what the base amount has to read.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("tone");
    QTest::newRow("debtor") << 1500.0 << "1,500 Dr" << int(CardTone::negative);
    QTest::newRow("creditor") << -250.5 << "250.5 Cr" << int(CardTone::positive);
}

void TstCustomerListPage::amountsReadBySign()
{
    QFETCH(double, balance);
    QFETCH(QString, line);
    QFETCH(int, tone);
    // The same number is used as base and as the EUR balance, so one data row checks both places.
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", balance, {{2, balance}})}));
    QVERIFY(page);
    RecordCard card = page->cards()->card(0);
    // The base amount: no side, the colour of its sign.
    QCOMPARE(card.amount, line.section(' ', 0, 0));
    QCOMPARE(int(card.amountTone), tone);
    // Folded up, the card has a single line; the currency lines come when it is expanded.
    QCOMPARE(card.lines.size(), 1);

    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("currencies"));
    // Expansion is kept under the customer's aid, 11 here, and not under the row's place.
    QVERIFY(page->controller()->isExpanded(11));
    // card is a copy taken before the press, so it has to be read again.
    card = page->cards()->card(0);
    QCOMPARE(card.lines.size(), 2);
    QCOMPARE(card.lines.at(1).label, QStringLiteral("EUR"));
    QCOMPARE(card.lines.at(1).value, line);
    QCOMPARE(int(card.lines.at(1).tone), tone);

    // Expansion outlives a reload.
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    // First the second request, then the end of loading: checked the other way round, the old
    // state could pass for the reloaded one.
    QTRY_COMPARE(h.app->server.count("GET", kReport), 2);
    QTRY_VERIFY(!page->controller()->loading());
    QCOMPARE(page->cards()->card(0).lines.size(), 2);
}

// Without an aid the row's position takes its place for expansion, but it must not be used as an
// account to open.
void TstCustomerListPage::rowWithoutAidOpensByPosition()
{
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 5, {{1, 5}}),
                                          customer(QJsonValue::Null, "C-2", "No aid", 7, {{1, 7}})}));
    QVERIFY(page);
    CustomersHarness::pressCardButton(page->listArea(), 1, QStringLiteral("currencies"));
    // The row is second, so its position is 1.
    QCOMPARE(page->controller()->expanded(), QSet<qint64>{1});
    CustomersHarness::pressCardButton(page->listArea(), 1, QStringLiteral("account"));
    // The account button does nothing for such a row: the page stays and, as the last check shows,
    // no snack bar comes from it.
    QCOMPARE(Router::instance().currentRoute(), CustomersRoutes::customersPage);
    CustomersHarness::pressCardButton(page->listArea(), 1, QStringLiteral("statement"));
    QCOMPARE(Router::instance().currentRoute(), CustomersRoutes::customersPage);
    // The statement button answers with a request to select a customer. The exact list shows that
    // this was the one message of the three presses.
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().clSelectCustomer()});
}

// Both buttons hand the chosen customer to another page, and coming back from the account editor
// refreshes the list.
void TstCustomerListPage::statementAndAccountOpenTheirPages()
{
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 5, {{1, 5}})}));
    QVERIFY(page);
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("statement"));
    QCOMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    QCOMPARE(Router::instance().arguments().value("accountId").toLongLong(), 11);
    // The ledger and the subsidiary are the same pair the report was asked for, so the statement
    // opens on the same books.
    QCOMPARE(Router::instance().arguments().value("ledgerId").toLongLong(), 32);
    QCOMPARE(Router::instance().arguments().value("subsidiaryId").toLongLong(), 1);
    // Back to the list before the next press, as the card button belongs to that page.
    Router::instance().back();

    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("account"));
    QCOMPARE(Router::instance().currentRoute(), AccountsRoutes::accountDetails);
    // Copied out while the editor is still the current route; going back would change them.
    const QVariantMap arguments = Router::instance().arguments();
    QCOMPARE(arguments.value("entityType").toInt(), 321);
    QCOMPARE(arguments.value("accountName").toString(), QStringLiteral("Ali"));
    // The list reads the report again when the editor closes.
    Router::instance().back();
    // Two in all: the first load and the one made after the editor closed, since the account may
    // have been changed there.
    QTRY_COMPARE(h.app->server.count("GET", kReport), 2);
}

// A button drawn as allowed is no promise: the right is looked up again on pressing, and the page
// stays where it is when it is refused.
void TstCustomerListPage::statementRefusedAtPressIsDenied()
{
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 5, {{1, 5}})}));
    QVERIFY(page);
    // Place 1 among the card's buttons is the statement. It has to be enabled here, or the press
    // below would prove nothing about the later refusal.
    QVERIFY(page->cards()->card(0).buttons.at(1).enabled);
    // Taken away while the page is open: the press asks again.
    h.levels.insert(QStringLiteral("customerList/statement"), 1);
    CustomersHarness::pressCardButton(page->listArea(), 0, QStringLiteral("statement"));
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().dcAccessDenied()});
    QCOMPARE(Router::instance().currentRoute(), CustomersRoutes::customersPage);
    // Drawn again, the button is inert.
    page->cards()->reformat();
    // The new drawing takes the changed level into account.
    QVERIFY(!page->cards()->card(0).buttons.at(1).enabled);
}

// A failed first load shows the server's message and hides the search, as there are no rows to
// search in. A good retry brings both back.
void TstCustomerListPage::failedLoadShowsErrorAndRetry()
{
    h.app->server.setRoute("GET", kReport, FakeReply::json(QJsonObject{{"message", "report down"}}, 500));
    QVERIFY(Router::instance().toNamed(CustomersRoutes::customersPage));
    auto *page = qobject_cast<CustomerListPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->errorLabel()->isVisible());
    QCOMPARE(page->listArea()->errorLabel()->text(), QStringLiteral("report down"));
    QVERIFY(!page->searchField()->isVisible());

    // Replaces the failing reply before the retry is pressed.
    h.app->server.setRoute("GET", kReport, FakeReply::json(report({customer(11, "C-1", "Ali", 5, {{1, 5}})})));
    QTest::mouseClick(page->listArea()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->cards()->rowCount(), 1);
    QVERIFY(page->searchField()->isVisible());
}

// Two loads overlap and the older reply comes last. The list has to keep what the newer load
// brought, or a slow answer would put old rows back.
void TstCustomerListPage::newerLoadWins()
{
    CustomerListPage *page = open(report({customer(11, "C-1", "Old", 5, {{1, 5}})}));
    QVERIFY(page);
    h.app->server.setRoute("GET", kReport, FakeReply::json(report({customer(11, "C-1", "First", 5, {{1, 5}})})));
    // The hold takes one request, the next one sent. The load after it goes through while this one
    // waits.
    FakeHold first = h.app->server.hold("GET", kReport, 1);
    QTest::mouseClick(page->filterToolbar()->showButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(first.caught(), 1);
    h.app->server.setRoute("GET", kReport, FakeReply::json(report({customer(11, "C-1", "Second", 5, {{1, 5}})})));
    // Started on the controller directly while the load from the show button is still held back.
    fireAndForget(page->controller()->load());
    // Three in all: the opening, the held request and this one.
    QTRY_COMPARE(h.app->server.count("GET", kReport), 3);
    QTRY_VERIFY(!page->controller()->loading());
    QCOMPARE(titles(page), QStringList{"Second"});
    // Watching starts before the release, so that the late reply cannot slip past unseen.
    ClientReplyWatch watch(TestApp::network());
    first.release();
    QVERIFY(watch.waitFor(kReport));
    // Checked again once the late reply has reached the client; without that wait the test would
    // pass before the old rows had a chance to appear.
    QCOMPARE(titles(page), QStringList{"Second"});
}

// Each row gives a print mode and the app's language, then the language sent and the account
// number and currency of each printed row.
void TstCustomerListPage::printVariants_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("currencies");
    // Ali: USD 100 in base, AED -40 outside; Sara: AED 9 only; Reza: nothing.
    QTest::newRow("all") << "all" << "en" << "en" << QStringList{"C-1", "", "C-2", "C-3"}
                         << QStringList{"USD", "AED", "AED", ""};
    // AED has no rate, so "inBase" leaves one row, Ali's USD. The Pashto interface asks for an
    // English print.
    QTest::newRow("in base, Pashto") << "inBase" << "ps" << "en" << QStringList{"C-1"} << QStringList{"USD"};
    // Here AED is the first row printed for Ali, so it carries the number C-1 instead of a blank.
    QTest::newRow("outside base, Persian") << "ignored" << "fa" << "fa" << QStringList{"C-1", "C-2"}
                                           << QStringList{"AED", "AED"};
}

// Prints the same three customers in one of the modes and compares the table sent to the server
// row by row, then the file that is shared.
void TstCustomerListPage::printVariants()
{
    QFETCH(QString, mode);
    QFETCH(QString, locale);
    QFETCH(QString, lang);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, currencies);
    // Currency 3 is listed as rateless, which is what splits Ali's two balances between the
    // "inBase" and "ignored" prints.
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 60, {{1, 100}, {3, -40}}),
                                          customer(12, "C-2", "Sara", 9, {{3, 9}}),
                                          customer(13, "C-3", "Reza", 1, {{1, 0}})},
                                         QJsonArray{3}));
    QVERIFY(page);
    // Every customer passes, printed or not.
    QTest::mouseClick(openFilterSwitches(page).at(1), Qt::LeftButton);
    // The filter sheet is closed before the page is used further.
    sheet_test::closeAll();
    QCOMPARE(page->cards()->rowCount(), 3);
    h.app->server.setRoute("POST", kPrint, FakeReply::raw("<html>list</html>", 200, "text/html"));
    // Changed with the page already open: the print has to use the language of the moment, and so
    // do the expected texts read from t below.
    LocalizationScope::instance()->setLocale(locale);
    triggerPrint(page, mode);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);

    const QJsonObject body = h.app->server.requests("POST", kPrint).first().json().toObject();
    const AppLocalizations &t = AppLocalizations::of();
    QCOMPARE(body.value("lang").toString(), lang);
    // The number in the title counts the customers listed, not the printed rows: it is 3 even when
    // "inBase" prints a single row.
    QCOMPARE(body.value("title").toString(), t.homeCustomerList() + QStringLiteral(" ( 3 )"));
    const QJsonArray columns = body.value("columns").toArray();
    QCOMPARE(columns.size(), 5);
    QCOMPARE(columns.at(0).toString(), t.bkAccNumber());
    const QJsonArray rows = body.value("rows").toArray();
    // Checked before the loop, which reads numbers and currencies by the same index.
    QCOMPARE(rows.size(), numbers.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        // A row is keyed by the translated column titles, so the expected keys follow the language
        // too.
        QCOMPARE(row.value(t.bkAccNumber()).toString(), numbers.at(i));
        QCOMPARE(row.value(t.homeCurrency()).toString(), currencies.at(i));
    }
    // Ali's AED balance of -40 is split in two: the amount 40 without its sign, and the creditor
    // mark in a column that has no title. Reza's empty row keeps the name but has a blank amount,
    // not 0.
    if (mode == QLatin1String("all")) {
        QCOMPARE(rows.at(1).toObject().value(t.homeAmount()).toDouble(), 40.0);
        QCOMPARE(rows.at(1).toObject().value(QString()).toString(), t.plCreditorShort());
        QCOMPARE(rows.at(3).toObject().value(t.homeAccount()).toString(), QStringLiteral("Reza"));
        QCOMPARE(rows.at(3).toObject().value(t.homeAmount()).toString(), QString());
    }
    // value(0) gives an empty path when nothing was shared, so the name check fails instead of
    // reading past the end of the list.
    const QFileInfo file(h.app->plugins.shareSheet->calls.first().paths.value(0));
    QVERIFY(file.fileName().startsWith(QStringLiteral("customer_list_")));
    QCOMPARE(file.suffix(), QStringLiteral("html"));
}

// A reply with status 200 but nothing except spaces is no printable page. The list is then shared
// as plain text, and the user is shown no error.
void TstCustomerListPage::printFallsBackToText()
{
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 60, {{1, 100}})}));
    QVERIFY(page);
    h.app->server.setRoute("POST", kPrint, FakeReply::raw("  ", 200, "text/html"));
    triggerPrint(page, QStringLiteral("all"));
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    QFile shared(h.app->plugins.shareSheet->calls.first().paths.value(0));
    QVERIFY(shared.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shared.readAll());
    // The fields are separated by tabs: number, name, currency, amount.
    QVERIFY2(text.contains(QStringLiteral("C-1\tAli\tUSD\t100")), qPrintable(text));
    QVERIFY(h.snacks().isEmpty());
}

// The two switches become one flag for the export. It is "false" when empty accounts are shown and
// the hiding switch is off; either of the other settings tested gives "true".
void TstCustomerListPage::exportSendsHideZero_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::addColumn<bool>("hideWithout");
    QTest::addColumn<QString>("hideZero");
    QTest::newRow("empty accounts off") << false << false << "true";
    QTest::newRow("empty on, hide off") << true << false << "false";
    QTest::newRow("empty on, hide on") << true << true << "true";
}

// Sets the switches through the sheet, exports, and compares the query with what the page was set
// to show.
void TstCustomerListPage::exportSendsHideZero()
{
    QFETCH(bool, showEmpty);
    QFETCH(bool, hideWithout);
    QFETCH(QString, hideZero);
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 60, {{1, 100}})}));
    QVERIFY(page);
    // At the start empty accounts are hidden and the hiding switch is on, so the ifs below click a
    // switch just where the wanted state differs.
    const QList<ToggleSwitch *> switches = openFilterSwitches(page);
    if (showEmpty)
        QTest::mouseClick(switches.at(1), Qt::LeftButton);
    if (!hideWithout)
        QTest::mouseClick(switches.at(0), Qt::LeftButton);
    sheet_test::closeAll();
    // The content is not a real workbook: the test looks at the request, the file name and the
    // message, not inside the file.
    h.app->server.setRoute("GET", kExport, FakeReply::raw("PK xlsx-bytes", 200, "application/octet-stream"));
    QTest::mouseClick(page->action(QStringLiteral("export")), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    const RecordedRequest request = h.app->server.requests("GET", kExport).first();
    QCOMPARE(request.query.queryItemValue("hideZero"), hideZero);
    QCOMPARE(request.query.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(request.query.queryItemValue("ledgerId"), QStringLiteral("32"));
    // The export asks for the same ledger and period as the list on screen.
    QCOMPARE(request.query.queryItemValue("periodId"), QStringLiteral("9"));
    const QFileInfo file(h.app->plugins.shareSheet->calls.first().paths.value(0));
    QVERIFY(file.fileName().startsWith(QStringLiteral("customer_list_")));
    // The ending comes out as xlsx although the reply's content type is a general one.
    QCOMPARE(file.suffix(), QStringLiteral("xlsx"));
    QTRY_COMPARE(h.snacks(), QStringList{AppLocalizations::of().dcExported()});
}

// The footer has room for the first four currencies, and zero totals are dropped after that
// choice, not before.
void TstCustomerListPage::footerSkipsZeroTotals()
{
    // Five currencies, one more than the footer takes. Set before the page opens, in place of the
    // three from reset().
    h.setCurrencies({{1, "USD"}, {2, "EUR"}, {3, "AED"}, {4, "GBP"}, {5, "TRY"}});
    // The totals are USD 60, EUR 30 - 30 = 0, AED 5, GBP 2 and TRY 7. TRY has an amount of its
    // own, so its absence is due to its fifth place.
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 60, {{1, 100}, {2, 30}, {5, 7}}),
                                          customer(12, "C-2", "Sara", -10, {{1, -40}, {2, -30}, {3, 5}, {4, 2}})}));
    QVERIFY(page);
    // EUR sums to 0: left out, and TRY (the fifth) does not take its place.
    QStringList labels;
    // The labels are joined into one text, so the checks do not depend on how the footer divides
    // its words, and a failure prints the whole of it.
    for (QLabel *label : page->footer()->findChildren<QLabel *>())
        labels << label->text();
    const QString joined = labels.join(QLatin1Char('|'));
    QVERIFY2(joined.contains(QStringLiteral("USD")), qPrintable(joined));
    QVERIFY2(joined.contains(QStringLiteral("AED")), qPrintable(joined));
    QVERIFY2(joined.contains(QStringLiteral("GBP")), qPrintable(joined));
    QVERIFY2(!joined.contains(QStringLiteral("EUR")), qPrintable(joined));
    QVERIFY2(!joined.contains(QStringLiteral("TRY")), qPrintable(joined));
    QVERIFY2(joined.contains(AppLocalizations::of().clBaseTotal()), qPrintable(joined));
    QVERIFY2(joined.contains(AppLocalizations::of().plRecordsCount(2)), qPrintable(joined));
}

// A balance no double holds whole is left out of the footer's totals, each
// marked " *" with its note as the tool tip; the others still add up.
void TstCustomerListPage::footerMarksWhatItLeftOut()
{
    h.setCurrencies({{1, "USD"}, {2, "EUR"}});
    // Sara's 1e308 is left out of USD and of the base total, which keep Ali's 100 and 60. Her EUR
    // amount is readable, so EUR adds up to 30 + 5 = 35.
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 60, {{1, 100}, {2, 30}}),
                                          customer(12, "C-2", "Sara", 1e308, {{1, 1e308}, {2, 5}})}));
    QVERIFY(page);
    // One figure is missing from each marked total, hence the singular.
    const QString note = QStringLiteral("* 1 figure the server sent cannot be read; it is left out of this total.");
    QMap<QString, QLabel *> byLabel;
    // A label holds its name, then markup with the amount. The text before the first "<" is the
    // name; the invisible direction marks U+2068 and U+2069 around it are removed so that plain
    // names can be looked up.
    for (QLabel *label : page->footer()->findChildren<QLabel *>(QStringLiteral("plTotal")))
        byLabel.insert(label->text().section(QLatin1Char('<'), 0, 0).remove(QChar(0x2068)).remove(QChar(0x2069)),
                       label);
    QLabel *usd = byLabel.value(QStringLiteral("USD"));
    QLabel *eur = byLabel.value(QStringLiteral("EUR"));
    QLabel *base = byLabel.value(AppLocalizations::of().clBaseTotal());
    // Checked before the pointers are used; on failure it prints the names that were found.
    QVERIFY2(usd && eur && base, qPrintable(QStringList(byLabel.keys()).join(QLatin1Char('|'))));
    // The angle brackets pin the whole amount: a total of 1100 would not match ">100 *<".
    QVERIFY2(usd->text().contains(QStringLiteral(">100 *<")), qPrintable(usd->text()));
    QCOMPARE(usd->toolTip(), note);
    QVERIFY2(eur->text().contains(QStringLiteral(">35<")), qPrintable(eur->text()));
    // A complete total carries neither the mark nor a tool tip.
    QCOMPARE(eur->toolTip(), QString());
    QVERIFY2(base->text().contains(QStringLiteral(">60 *<")), qPrintable(base->text()));
    QCOMPARE(base->toolTip(), note);
}

// A currency whose every balance cannot be read keeps its place in the
// footer: the dash, marked, with its note; nothing is dropped unsaid.
void TstCustomerListPage::footerKeepsACurrencyNoBalanceOfWhichReads()
{
    h.setCurrencies({{1, "USD"}, {2, "EUR"}});
    // Ali's 1e308 is the one EUR balance, so nothing readable is left for EUR. USD adds up to 100
    // + 5 = 105.
    CustomerListPage *page = open(report({customer(11, "C-1", "Ali", 60, {{1, 100}, {2, 1e308}}),
                                          customer(12, "C-2", "Sara", 40, {{1, 5}})}));
    QVERIFY(page);
    QMap<QString, QLabel *> byLabel;
    // Labels of any object name are taken here, so the name is also cut at a colon and trimmed to
    // leave the bare currency.
    for (QLabel *label : page->footer()->findChildren<QLabel *>())
        byLabel.insert(label->text().section(QLatin1Char('<'), 0, 0).section(QLatin1Char(':'), 0, 0)
                           .remove(QChar(0x2068)).remove(QChar(0x2069)).trimmed(),
                       label);
    QLabel *usd = byLabel.value(QStringLiteral("USD"));
    QLabel *eur = byLabel.value(QStringLiteral("EUR"));
    QVERIFY2(usd && eur, qPrintable(QStringList(byLabel.keys()).join(QLatin1Char('|'))));
    QVERIFY2(usd->text().contains(QStringLiteral("105")), qPrintable(usd->text()));
    QVERIFY2(!usd->text().contains(QStringLiteral("*")), qPrintable(usd->text()));
    // The dash, not 0: a zero would claim that the balances cancel out, and a zero total would be
    // dropped from the footer.
    QVERIFY2(eur->text().contains(QStringLiteral("\u2014 *")), qPrintable(eur->text()));
    // The note's words (its count's plural form aside).
    QVERIFY2(eur->toolTip().startsWith(QStringLiteral("* 1 figure"))
                 && eur->toolTip().contains(QStringLiteral("the server sent cannot be read")),
             qPrintable(eur->toolTip()));
}

// Makes the QApplication that the widgets need and runs the slots; the moc include below belongs
// to the class declared in this .cpp file.
QTEST_MAIN(TstCustomerListPage)
#include "tst_customer_list_page.moc"
