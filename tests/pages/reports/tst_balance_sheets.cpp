// The balance sheet and the detailed balance sheet through their routes, with
// real widgets against the fake server: both open at once, the server's
// totals read, the detailed sheet's headings, the currencies shown, the
// target currency, opening and closing the groups, and the exports.

#include "reports_harness.h"

#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_controller.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_model.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_page.h"
#include "presentation/pages/reports/balance_sheet/detailed_balance_sheet_page.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/shared/fields/action_chip.h"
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
// Kept without the api() prefix: setRoute and count are given api(kSheet), while h.lastQuery takes
// the bare path.
const QString kSheet = QStringLiteral("/reports/balance-sheets");
const QString kDetailed = QStringLiteral("/reports/balance-sheets/subsidiary");

QJsonObject balance(const QJsonValue &currencyId, double value)
{
    return QJsonObject{{"currencyId", currencyId}, {"balance", value}};
}

// baseTotal is a QJsonValue so that a fixture can send it as a number (-300) or as text with
// separators ("-1,250.5"). An undefined value leaves the key out of the row.
QJsonObject ledger(const char *id, const char *name, const QJsonValue &baseTotal, const QJsonArray &currencies = {})
{
    QJsonObject row{{"accountId", id}, {"ledgerName", name}, {"currencies", currencies}};
    if (!baseTotal.isUndefined())
        row.insert("baseTotal", baseTotal);
    return row;
}

// Assets in USD and EUR, liabilities in USD, equity without figures.
QJsonArray threeGroups()
{
    // The base totals are -300 - 1250.5 = -1550.5 for Assets, 900 for Liabilities and 0 for
    // Equity, so the grand total is -650.5. Equity has no groupId on purpose: groupsOpenAndClose
    // checks the key such a group gets. Changing a figure here changes the numbers expected in
    // several cases.
    return QJsonArray{
        QJsonObject{{"groupId", 1}, {"groupName", "Assets"},
                    {"ledgers", QJsonArray{ledger("11", "Cash", -300, {balance(2, -200), balance(3, -50)}),
                                           ledger("12", "Receivables", "-1,250.5", {balance(2, -1250.5)})}}},
        QJsonObject{{"groupId", 5}, {"groupName", "Liabilities"},
                    {"ledgers", QJsonArray{ledger("21", "Payables", 900, {balance(2, 900)})}}},
        QJsonObject{{"groupName", "Equity"}, {"ledgers", QJsonArray{ledger("51", "Capital", 0)}}},
    };
}

QJsonObject subsidiary(const char *id, const char *name, double baseTotal, const QJsonArray &currencies = {})
{
    return QJsonObject{{"id", id}, {"subsidiaryName", name}, {"baseTotal", baseTotal}, {"currencies", currencies}};
}

// One group with three shapes of ledger: without subsidiaries, with a single subsidiary of the
// same name, and with two. Only the subsidiaries' figures should count: -40 + 100 - 100 = -40. The
// 999 on each ledger is there to show up in the total if it is ever added.
QJsonArray detailedGroups()
{
    QJsonObject empty{{"ledgerName", "Dormant"}, {"baseTotal", 999}, {"subsidiaries", QJsonArray{}}};
    QJsonObject single{{"ledgerName", "Cash"}, {"baseTotal", 999}, {"subsidiaries", QJsonArray{subsidiary("1101", "Cash", -40)}}};
    // The two banks cancel out in USD, so the group's net is 0 although both accounts hold a
    // balance. Herat Bank has an empty id, which must leave its card without a subtitle.
    QJsonObject two{{"ledgerName", "Banks"},
                    {"baseTotal", 999},
                    {"subsidiaries", QJsonArray{subsidiary("1201", "Kabul Bank", 100, {balance(2, 100)}),
                                                subsidiary("", "Herat Bank", -100, {balance(2, -100)})}}};
    return QJsonArray{QJsonObject{{"groupId", 7}, {"groupName", "Assets"}, {"ledgers", QJsonArray{empty, single, two}}}};
}

const AppLocalizations &l10n()
{
    return AppLocalizations::of();
}

// Flattens the controller's rows to their kinds, in order, so that a case can compare the whole
// layout of the list with one expected list.
QList<BalanceSheetEntry::Kind> kinds(BalanceSheetController *c)
{
    QList<BalanceSheetEntry::Kind> out;
    for (const BalanceSheetEntry &entry : c->entries()->rows())
        out << entry.kind;
    return out;
}

using Kind = BalanceSheetEntry::Kind;
} // namespace

// The cases share one harness: it starts once, is reset before each case and each data row, and is
// tidied after each. A case that needs other data replaces a route or the base currency before it
// opens the page, because opening the page already sends the request.
class TstBalanceSheets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { h.start(); }
    void init()
    {
        h.reset();
        // Without a base currency in the profile, the sheets take USD, id 2, as their target; the
        // USD amounts and the "2" in the export query below rest on this. Cases that need another
        // target set their own.
        h.setBaseCurrency(std::nullopt);
        h.app->server.setRoute("GET", api(kSheet), FakeReply::json(threeGroups()));
        h.app->server.setRoute("GET", api(kDetailed), FakeReply::json(detailedGroups()));
    }
    void cleanup() { h.tidy(); }
    void cleanupTestCase() { h.finish(); }

    void bothOpenAtOnceWithTheirOwnState();
    void serverBaseTotal_data();
    void serverBaseTotal();
    void currencyIdMatches_data();
    void currencyIdMatches();
    void readsGroupsAndCounts();
    void detailedHeadingsAndTotals();
    void currenciesShownHoldBalances();
    void targetSymbol_data();
    void targetSymbol();
    void selectedTargetSendsNothing();
    void groupsOpenAndClose();
    void exportFetchesTheServersSpreadsheet_data();
    void exportFetchesTheServersSpreadsheet();
    void failedExportStaysInTheController();
    void exportFollowsItsOwnRight_data();
    void exportFollowsItsOwnRight();

private:
    BalanceSheetPage *openMain() { return h.openReport<BalanceSheetPage>(ReportsRoutes::balanceSheet); }
    // The detailed page is a kind of BalanceSheetPage, so the export cases can hold either one in
    // the same pointer.
    DetailedBalanceSheetPage *openDetailed()
    {
        return h.openReport<DetailedBalanceSheetPage>(ReportsRoutes::detailedBalanceSheet);
    }

    ReportsHarness h;
};

void TstBalanceSheets::bothOpenAtOnceWithTheirOwnState()
{
    // This page stays open while the second one opens; the checks below need both controllers
    // alive at the same time.
    BalanceSheetPage *main = openMain();
    QVERIFY(main);
    DetailedBalanceSheetPage *detailed = openDetailed();
    QVERIFY(detailed);
    BalanceSheetController *mainController = main->controller();
    QVERIFY(mainController);
    QVERIFY(!mainController->detailed());
    QVERIFY(detailed->controller()->detailed());
    QVERIFY(mainController != detailed->controller());
    // Both sheets use the same controller class, so the registry can tell them apart by tag only.
    // With a shared tag, one page would find the other's groups.
    QCOMPARE(ControllerRegistry::instance().find<BalanceSheetController>(BalanceSheetController::mainTag),
             mainController);
    QCOMPARE(ControllerRegistry::instance().find<BalanceSheetController>(BalanceSheetController::detailedTag),
             detailed->controller());
    QCOMPARE(mainController->groups().size(), 3);
    QCOMPARE(detailed->controller()->groups().size(), 1);
    // One request for each path: opening the detailed sheet must not load the main one again.
    QCOMPARE(h.app->server.count("GET", api(kSheet)), 1);
    QCOMPARE(h.app->server.count("GET", api(kDetailed)), 1);
    // Each sends the five keys: the range, the target and where.
    QStringList keys;
    for (const auto &item : h.lastQuery(kDetailed).queryItems())
        keys << item.first;
    // Sorted because the case is about which keys are sent, not about their order in the query.
    keys.sort();
    QCOMPARE(keys, (QStringList{"branchId", "fromDate", "periodId", "targetCurrencyId", "toDate"}));
}

// Text loses its thousands separators before it is read, so "1,250.5" gives 1250.5. Whatever can't
// be read as a number counts as 0 rather than spoiling the sum.
void TstBalanceSheets::serverBaseTotal_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("text with separators") << QVariant(QStringLiteral("1,250.5")) << 1250.5;
    QTest::newRow("number") << QVariant(-42.25) << -42.25;
    QTest::newRow("empty text") << QVariant(QString()) << 0.0;
    QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << 0.0;
    QTest::newRow("unreadable") << QVariant(QStringLiteral("n/a")) << 0.0;
    // An invalid QVariant is what QVariantMap::value gives for an absent key, so this row stands
    // for a ledger without the field.
    QTest::newRow("missing") << QVariant() << 0.0;
}

void TstBalanceSheets::serverBaseTotal()
{
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows a tiny relative difference, but against 0.0 it passes only for an
    // exact zero.
    QCOMPARE(BalanceSheetController::serverBaseTotal(value), expected);
}

void TstBalanceSheets::currencyIdMatches_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<double>("expected");
    QTest::newRow("number") << QVariant(3) << 7.5;
    QTest::newRow("decimal number cut") << QVariant(3.0) << 7.5;
    QTest::newRow("text 3") << QVariant(QStringLiteral("3")) << 7.5;
    // A number 3.0 is cut to 3 and matches, but text has to spell the whole number: "3.0" finds
    // nothing.
    QTest::newRow("text 3.0") << QVariant(QStringLiteral("3.0")) << 0.0;
    QTest::newRow("other currency") << QVariant(4) << 0.0;
}

void TstBalanceSheets::currencyIdMatches()
{
    QFETCH(QVariant, id);
    QFETCH(double, expected);
    const QVariantMap account{{"currencies", QVariantList{QVariantMap{{"currencyId", id}, {"balance", 7.5}}}}};
    QCOMPARE(BalanceSheetController::currencyBalance(account, 3), expected);
}

void TstBalanceSheets::readsGroupsAndCounts()
{
    BalanceSheetPage *page = openMain();
    QVERIFY(page);
    BalanceSheetController *c = page->controller();
    // -300 plus the text "-1,250.5" gives -1550.5, so this also shows that text totals are read
    // inside a group's sum.
    QCOMPARE(c->groupBaseTotal(c->groups().at(0)).value(), -1550.5);
    // -1550.5 + 900 + 0 = -650.5: closed groups count in the grand total too.
    QCOMPARE(c->grandTotal().value(), -650.5);
    // The count is of groups, not accounts.
    QCOMPARE(page->frame()->countLabel()->text(), QStringLiteral("3 records"));
    // Only the first group opens: its header, two ledgers, its total, then two headers.
    QCOMPARE(kinds(c), (QList<Kind>{Kind::header, Kind::account, Kind::account, Kind::footer, Kind::header, Kind::header}));
    // Cards follow the controller's entries row by row: 0 is the Assets header, 1 and 2 its
    // ledgers, 3 its footer and 4 the Liabilities header.
    const RecordCard header = page->cards()->card(0);
    QCOMPARE(header.title, QStringLiteral("Assets"));
    // The total is -1550.5, but the card shows it without the sign; the tone checked below carries
    // the direction instead.
    QCOMPARE(debtorsPlainText(header.amount), QStringLiteral("1,550.5 USD"));
    // Below zero: the credit side's green.
    QCOMPARE(header.amountTone, CardTone::positive);
    QVERIFY(!header.collapsed);
    const RecordCard receivables = page->cards()->card(2);
    QCOMPARE(receivables.title, QStringLiteral("Receivables"));
    QCOMPARE(receivables.subtitle, QStringLiteral("12"));
    QCOMPARE(debtorsPlainText(receivables.amount), QStringLiteral("1,250.5 USD"));
    // Liabilities has a ledger, yet only its header is listed, and the card has to say that it is
    // closed.
    QVERIFY(page->cards()->card(4).collapsed);
    const QLabel *total = page->frame()->totals()->findChild<QLabel *>(QStringLiteral("plTotal"));
    QVERIFY(total->text().contains(l10n().rptGrandTotal() + QStringLiteral(" (USD)")));
    QVERIFY(total->text().contains(QStringLiteral("650.5")));
}

void TstBalanceSheets::detailedHeadingsAndTotals()
{
    DetailedBalanceSheetPage *page = openDetailed();
    QVERIFY(page);
    BalanceSheetController *c = page->controller();
    // The empty ledger adds nothing and shows nothing; the single subsidiary
    // named as its ledger has no heading; the banks have theirs.
    QCOMPARE(kinds(c), (QList<Kind>{Kind::header, Kind::account, Kind::heading, Kind::account, Kind::account, Kind::footer}));
    QCOMPARE(page->cards()->card(1).title, QStringLiteral("Cash"));
    // The detailed sheet puts a label before the account number, whereas the main sheet shows the
    // bare number, as "12" in readsGroupsAndCounts.
    QCOMPARE(page->cards()->card(1).subtitle, l10n().rptNumber() + QStringLiteral(": 1101"));
    QCOMPARE(page->cards()->card(2).title, QStringLiteral("Banks"));
    // Row 4 is Herat Bank with its empty id: the subtitle stays empty, without a label that has no
    // number after it.
    QCOMPARE(page->cards()->card(4).subtitle, QString());
    // The ledgers' own totals (999 each) are not the group's.
    QCOMPARE(c->groupBaseTotal(c->groups().first()).value(), -40.0);
    // With a single group the grand total equals the group's: -40 + 100 - 100 = -40. Adding the
    // ledgers' own totals would bring in 2997 more.
    QCOMPARE(c->grandTotal().value(), -40.0);
}

void TstBalanceSheets::currenciesShownHoldBalances()
{
    DetailedBalanceSheetPage *page = openDetailed();
    QVERIFY(page);
    BalanceSheetController *c = page->controller();
    // USD nets to 0 in the group but its accounts hold 100 and -100; EUR is held by none.
    QCOMPARE(c->filteredCurrencies().size(), 1);
    QCOMPARE(c->filteredCurrencies().first().label, QStringLiteral("USD"));
    QCOMPARE(c->groupCurrencyTotal(c->groups().first(), 2).value(), 0.0);
    // Row 5 is the footer, after the header, Cash, the Banks heading and the two banks. It has one
    // line for each currency shown.
    const RecordCard footer = page->cards()->card(5);
    QCOMPARE(footer.title, l10n().rptGroupTotal());
    QCOMPARE(footer.lines.size(), 1);
    QCOMPARE(debtorsPlainText(footer.lines.first().value), QStringLiteral("0"));
    // Taken before the press and compared after it: showing all currencies works on the rows
    // already loaded and must not ask the server again.
    const int sent = h.app->server.count("GET", api(kDetailed));
    QTest::mouseClick(page->showAllChip()->toggle(), Qt::LeftButton);
    QCOMPARE(c->filteredCurrencies().size(), 2);
    QCOMPARE(page->cards()->card(5).lines.size(), 2);
    QCOMPARE(h.app->server.count("GET", api(kDetailed)), sent);
}

// Covers the sheet when the server offers no currencies: the symbol then comes from the profile,
// or is the word BASE when there is no profile.
void TstBalanceSheets::targetSymbol_data()
{
    QTest::addColumn<QVariant>("profile");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("without profile") << QVariant() << "BASE";
    QTest::newRow("profile's base symbol") << QVariant(QVariantMap{{"symbol", "AFN"}}) << "AFN";
}

void TstBalanceSheets::targetSymbol()
{
    QFETCH(QVariant, profile);
    QFETCH(QString, symbol);
    // The row without a profile leaves the base currency unset, as init() did.
    if (profile.isValid())
        h.setBaseCurrency(profile.toMap());
    // With an empty currency list there is no currency to choose, so the target id stays 0. The
    // route has to be replaced before the page opens.
    h.app->server.setRoute("GET", api("/currencies"), FakeReply::json(QJsonArray{}));
    BalanceSheetPage *page = openMain();
    QVERIFY(page);
    QCOMPARE(page->controller()->targetCurrencyId(), 0);
    // The 0 is still sent; the key isn't dropped from the query.
    QCOMPARE(h.lastQuery(kSheet).queryItemValue("targetCurrencyId"), QStringLiteral("0"));
    QCOMPARE(page->controller()->targetSymbol(), symbol);
    QVERIFY(debtorsPlainText(page->cards()->card(0).amount).endsWith(QLatin1Char(' ') + symbol));
}

void TstBalanceSheets::selectedTargetSendsNothing()
{
    // The base currency's id 3 makes EUR the starting target, so the second chip is selected and
    // the first, USD, is the one that changes something.
    h.setBaseCurrency(QVariantMap{{"id", 3}, {"symbol", "EUR"}});
    BalanceSheetPage *page = openMain();
    QVERIFY(page);
    QCOMPARE(page->controller()->targetCurrencyId(), 3);
    QCOMPARE(page->targetBar()->chips().size(), 2);
    QCOMPARE(page->targetBar()->selectedIndex(), 1);
    QTest::mouseClick(page->targetBar()->chips().at(1), Qt::LeftButton);
    // An absent request can't be waited for with QTRY. The barrier gives a request wrongly sent by
    // the press the chance to be counted before the check.
    QVERIFY(h.app->requestBarrier());
    QCOMPARE(h.app->server.count("GET", api(kSheet)), 1);
    // The other chip does load again, which proves that presses on the bar reach the controller
    // and that the unchanged count above means something.
    QTest::mouseClick(page->targetBar()->chips().at(0), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("GET", api(kSheet)), 2);
    QCOMPARE(h.lastQuery(kSheet).queryItemValue("targetCurrencyId"), QStringLiteral("2"));
}

void TstBalanceSheets::groupsOpenAndClose()
{
    BalanceSheetPage *page = openMain();
    QVERIFY(page);
    BalanceSheetController *c = page->controller();
    const QString firstKey = c->groupKey(0);
    // The last number is the groupId, 1 for Assets. Equity has no groupId, so its key ends with
    // its index, 2.
    QCOMPARE(firstKey, QStringLiteral("bs_1_1"));
    QCOMPARE(c->groupKey(2), QStringLiteral("bs_1_2"));

    // A press on the second header opens it; showing all currencies keeps it open.
    emit page->listArea()->rowTapped(4);
    QVERIFY(c->isExpanded(1));
    QTest::mouseClick(page->showAllChip()->toggle(), Qt::LeftButton);
    QVERIFY(c->isExpanded(1));
    QCOMPARE(kinds(c).count(Kind::header), 3);
    // A footer belongs to an open group only, so counting footers counts the open groups: here
    // Assets and Liabilities.
    QCOMPARE(kinds(c).count(Kind::footer), 2);

    QTest::mouseClick(page->expandAllButton(), Qt::LeftButton);
    QCOMPARE(kinds(c).count(Kind::footer), 3);
    QTest::mouseClick(page->collapseAllButton(), Qt::LeftButton);
    QCOMPARE(kinds(c), (QList<Kind>{Kind::header, Kind::header, Kind::header}));
    QVERIFY(page->cards()->card(0).collapsed);

    QTest::mouseClick(page->showButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->server.count("GET", api(kSheet)), 2);
    // The server counts the request before the page has read the reply, so the case also waits for
    // loading to end. The groups checked below would otherwise still be the old ones.
    QTRY_VERIFY(!c->loading());
    // A reload drops the choice made with expand all or collapse all and goes back to the first
    // group alone being open.
    QCOMPARE(c->expandMode(), 0);
    // The middle number went from 1 to 4 over expand all, collapse all and the reload. Since the
    // key changes, open and closed states kept under an old key don't carry over to the new list.
    QCOMPARE(c->groupKey(0), QStringLiteral("bs_4_1"));
    QCOMPARE(kinds(c).count(Kind::footer), 1);
    QVERIFY(c->isExpanded(0));
    QVERIFY(!c->isExpanded(1));
}

void TstBalanceSheets::exportFetchesTheServersSpreadsheet_data()
{
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("balance sheet") << false << "/exports/balance-sheets" << "balance_sheet_";
    QTest::newRow("detailed") << true << "/exports/balance-sheets/subsidiary" << "detailed_balance_sheet_";
}

void TstBalanceSheets::exportFetchesTheServersSpreadsheet()
{
    QFETCH(bool, detailed);
    QFETCH(QString, path);
    QFETCH(QString, prefix);
    // The reply's type is a general binary one, so the xlsx suffix checked at the end can't come
    // from it.
    h.app->server.setRoute("GET", api(path), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    BalanceSheetPage *page = detailed ? openDetailed() : openMain();
    QVERIFY(page);
    QTest::mouseClick(page->exportChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
    // The share call and the end of the export are waited for separately, because the first
    // doesn't prove the second.
    QTRY_VERIFY(!page->controller()->exporting());
    QCOMPARE(h.lastQuery(path).queryItemValue("format"), QStringLiteral("0"));
    // The export sends the sheet's own target currency, here USD with id 2, so the file and the
    // screen agree.
    QCOMPARE(h.lastQuery(path).queryItemValue("targetCurrencyId"), QStringLiteral("2"));
    // value(0) gives an empty path when nothing was shared, so the name check fails with a message
    // instead of at() stopping the run.
    const QFileInfo file(h.app->plugins.shareSheet->calls.first().paths.value(0));
    QVERIFY2(file.fileName().startsWith(prefix), qPrintable(file.fileName()));
    QCOMPARE(file.suffix(), QStringLiteral("xlsx"));
}

void TstBalanceSheets::failedExportStaysInTheController()
{
    const QString path = QStringLiteral("/exports/balance-sheets");
    h.app->server.setRoute("GET", api(path), FakeReply::json(QJsonObject{{"message", "Busy"}}, 500));
    BalanceSheetPage *page = openMain();
    QVERIFY(page);
    // The hold has to be in place before the press. It keeps the reply back, so that the exporting
    // state can be seen while the request is still open.
    FakeHold hold = h.app->server.hold("GET", api(path));
    QTest::mouseClick(page->exportChip()->button(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(page->controller()->exporting());
    // The download asks again a few times before it gives up.
    hold.release();
    // The usual five seconds of QTRY_VERIFY could run out during the repeated tries, hence the
    // longer limit.
    QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->exporting(), 15000);
    QTRY_VERIFY(h.snacks().contains(l10n().dcExportFailed()));
    // A failed download must end in the message alone, with no file handed to the share sheet.
    QVERIFY(h.app->plugins.shareSheet->calls.isEmpty());
}

// Each sheet is tried with its own right refused and with the other sheet's refused. The second
// kind would fail if both exports looked at one shared key.
void TstBalanceSheets::exportFollowsItsOwnRight_data()
{
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<bool>("exports");
    QTest::newRow("balance sheet, its own right refused") << false << "balanceSheet" << false;
    QTest::newRow("balance sheet, the detailed sheet's refused") << false << "detailedBalanceSheet" << true;
    QTest::newRow("detailed, its own right refused") << true << "detailedBalanceSheet" << false;
    QTest::newRow("detailed, the balance sheet's refused") << true << "balanceSheet" << true;
}

// Each sheet's export answers to its own key alone.
void TstBalanceSheets::exportFollowsItsOwnRight()
{
    QFETCH(bool, detailed);
    QFETCH(QString, refused);
    QFETCH(bool, exports);
    const QString path = detailed ? QStringLiteral("/exports/balance-sheets/subsidiary") : QStringLiteral("/exports/balance-sheets");
    h.app->server.setRoute("GET", api(path), FakeReply::raw("PK xlsx", 200, "application/octet-stream"));
    BalanceSheetPage *page = detailed ? openDetailed() : openMain();
    QVERIFY(page);
    // Installed after the page is open, so the press has to go by the rights as they are at that
    // moment, not by those the page opened with.
    PermissionTable::allBut(refused, QStringLiteral("excel")).install();
    QTest::mouseClick(page->exportChip()->button(), Qt::LeftButton);
    if (exports) {
        QTRY_COMPARE(h.app->plugins.shareSheet->calls.size(), 1);
        QTRY_VERIFY(!page->controller()->exporting());
        QCOMPARE(h.app->server.count("GET", api(path)), 1);
        return;
    }
    QTRY_VERIFY(h.snacks().contains(l10n().dcAccessDenied()));
    QVERIFY(!page->controller()->exporting());
    // The refusal comes before the download: the server must not see a request at all.
    QCOMPARE(h.app->server.count("GET", api(path)), 0);
}

// Supplies main() and runs the slots. The moc file has to be included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstBalanceSheets)
#include "tst_balance_sheets.moc"
