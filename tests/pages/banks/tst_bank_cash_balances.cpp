// The bank and cash balances report opened through the app's route table,
// driven through its widgets against the fake server.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balance_group.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_controller.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_page.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/toggle_switch.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Used both to stub the route and to look up recorded requests, so the stub and the counts go by
// the same string.
const QString kReport = api(QStringLiteral("/reports/ledgers/subsidiaries/detail"));
const QString kExport = api(QStringLiteral("/exports/ledgers/subsidiaries/detail"));

// Builds one account row of the report. The currencies come in as a plain JSON value, so a test
// can pass an array or a piece of text in their place.
QJsonObject account(const QJsonValue &aid, const QString &name, const QJsonValue &currencies, double base = 0)
{
    QJsonObject detail{{"detailName", name}, {"currencies", currencies}, {"baseCryBalance", base}};
    // A null id leaves the key out instead of sending a JSON null, so such an account arrives with
    // no "aid" at all.
    if (!aid.isNull())
        detail.insert("aid", aid);
    return detail;
}

// Turns {{2, -1250.5}, {3, 40}} into two currency entries in the same order, which is the order
// the cards later list them in.
QJsonArray pairs(std::initializer_list<std::pair<int, double>> balances)
{
    QJsonArray out;
    for (const auto &[currency, balance] : balances)
        out << QJsonObject{{"currencyId", currency}, {"balance", balance}};
    return out;
}

// Safes: one account with money, one at zero with a base total, one without
// pairs. Banks: only a zero account.
QJsonArray report()
{
    // The tests address rows by index, so the order here matters. With zero accounts shown, the
    // rows are 0 "# Safes", 1 "Main safe", 2 "Old safe", 3 "Loose box", 4 "# Banks", 5 "Kabul
    // Bank".
    return QJsonArray{
        QJsonObject{{"subsidiaryId", 1},
                    {"subsidiaryName", "Safes"},
                    {"details", QJsonArray{account(11, "Main safe", pairs({{2, -1250.5}, {3, 40}})),
                                           account(12, "Old safe", pairs({{2, 0}}), -500),
                                           account(QJsonValue::Null, "Loose box", QJsonArray{}, 75)}}},
        QJsonObject{{"subsidiaryId", 3},
                    {"subsidiaryName", "Banks"},
                    {"details", QJsonArray{account(31, "Kabul Bank", pairs({{2, 0}}))}}},
    };
}
} // namespace

// One TestApp and one root widget serve the whole run, while init() and cleanup() give each test
// fresh stubs and a fresh page. A test changes a stub first if it needs another answer, then calls
// openReport(), and only then uses page(), titles() or the page's buttons. Results are read from
// three places: the cards, the requests the fake server recorded, and the calls the fake share
// sheet recorded.
class TstBankCashBalances : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void asksForTheBranchLedger();
    void readsTheCurrencyEntries_data();
    void readsTheCurrencyEntries();
    void hideZeroHidesAccountsAndGroups();
    void showingZeroLinesTheBaseTotal();
    void everythingHiddenShowsTheEmptyText();
    void failedLoadShowsTheMessage();
    void tapOpensTheStatementOnlyWithAnAccount();
    void shareWritesTheVisibleTable();
    void exportSavesTheServersSpreadsheet();

private:
    // False when the route is refused or loading does not end in time. After true, page() is not
    // null.
    bool openReport();
    // Null while another page is current. The tests use the result unchecked, so they call it only
    // after openReport() has succeeded.
    BankCashBalancesPage *page() const;
    // Card titles from top to bottom, with "# " put before group headers so one list comparison
    // checks grouping, order and filtering together.
    QStringList titles() const;
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    // Records each snack bar as it is shown, so a test can still find a message after it has left
    // the screen.
    std::unique_ptr<QSignalSpy> m_snacks;
    // A plain member is fine here because QTEST_MAIN creates the application object before the
    // test object, and a QWidget needs that.
    QWidget m_root;
};

void TstBankCashBalances::initTestCase()
{
    // Fixes the digit grouping and decimal point that the tests expect, as in "-1,250.5", whatever
    // the machine's own locale is. It comes before any page is built.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(880, 800));
    m_root.show();
    // Installed before the spy is made, because the spy connects to SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
}

void TstBankCashBalances::cleanupTestCase()
{
    // Pages and controllers go first, while the TestApp that holds the fake server and plugins
    // still exists.
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

void TstBankCashBalances::init()
{
    // The reset comes before the setRoute() calls below, which build the default answers again for
    // each test.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // Without this, a message from an earlier test could satisfy a later wait on snacks().
    m_snacks->clear();
    // The share and export tests wait for exactly one call and read the first, so calls left from
    // an earlier test would break both.
    m_app->plugins.shareSheet->calls.clear();
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // Gives the symbols for the currency ids in report(): 2 shows as USD and 3 as AFN on the cards
    // and in the shared table.
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                               QJsonObject{{"id", 3}, {"symbol", "AFN"}}}));
    server.setRoute("GET", kReport, FakeReply::json(report()));
    server.setRoute("GET", kExport, FakeReply::raw("PK xlsx-bytes", 200, "application/octet-stream"));
    // The catch-all is set after the specific routes and answers the remaining calls with an empty
    // list.
    server.setRoute("*", api(QStringLiteral("/*")), FakeReply::json(QJsonArray{}));
}

void TstBankCashBalances::cleanup()
{
    // Open sheets are closed before the page they were opened from is removed.
    sheet_test::closeAll();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // Objects released with deleteLater() are destroyed now, so none of them lives on into the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TstBankCashBalances::openReport()
{
    if (!Router::instance().offAllNamed(BanksRoutes::bankCashBalances))
        return false;
    // Checks page() first, since the report may not be current yet. A failed load also ends
    // loading, so this returns true for a 500 answer too; failedLoadShowsTheMessage() depends on
    // that.
    return QTest::qWaitFor([this] { return page() && !page()->controller()->loading(); });
}

BankCashBalancesPage *TstBankCashBalances::page() const
{
    return qobject_cast<BankCashBalancesPage *>(Router::instance().currentPage());
}

QStringList TstBankCashBalances::titles() const
{
    QStringList out;
    RecordCardsModel *cards = page()->listArea()->cards();
    for (int row = 0; row < cards->rowCount(); ++row) {
        const RecordCard &card = cards->card(row);
        out << (card.kind == RecordCard::Kind::header ? QStringLiteral("# ") : QString()) + card.title;
    }
    return out;
}

QStringList TstBankCashBalances::snacks() const
{
    QStringList out;
    // Each recorded emission is a list of arguments, and the message text is the first of them.
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstBankCashBalances::asksForTheBranchLedger()
{
    QVERIFY(openReport());
    // Opening the page must load the report once, not once for each thing that triggers a load.
    QCOMPARE(m_app->server.count("GET", kReport), 1);
    const QUrlQuery query = m_app->server.requests("GET", kReport).first().query;
    QCOMPARE(query.queryItemValue("branchId"), QString::number(ServerConnection::brid()));
    QCOMPARE(query.queryItemValue("periodId"), QStringLiteral("1"));
    QCOMPARE(query.queryItemValue("ledgerId"), QStringLiteral("21"));
    // Fully decoded, so the comparison holds whether the commas travel as they are or as %2C.
    QCOMPARE(query.queryItemValue("subsidiaryIds", QUrl::FullyDecoded), QStringLiteral("1,2,3,4"));
    QCOMPARE(query.queryItemValue("groupBy"), QStringLiteral("subsidiary"));
}

// Each row gives one form of the "currencies" value and the ids and balances that must be read
// from it. Unreadable forms expect two empty lists, not a failed load.
void TstBankCashBalances::readsTheCurrencyEntries_data()
{
    QTest::addColumn<QJsonValue>("currencies");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QList<double>>("balances");
    // The balance is text with a grouping comma, and must still be read as the number 1250.5.
    const QJsonArray entry{QJsonObject{{"currencyId", 2}, {"balance", "1,250.5"}}};
    QTest::newRow("json text") << QJsonValue(QString::fromUtf8(QJsonDocument(entry).toJson()))
                               << QList<qint64>{2} << QList<double>{1250.5};
    QTest::newRow("array") << QJsonValue(entry) << QList<qint64>{2} << QList<double>{1250.5};
    QTest::newRow("not json") << QJsonValue(QStringLiteral("[{currencyId:2")) << QList<qint64>{} << QList<double>{};
    QTest::newRow("blank text") << QJsonValue(QStringLiteral("  ")) << QList<qint64>{} << QList<double>{};
    // "cry" is accepted in place of "currencyId". The entry with no id and the bare number 4 are
    // dropped, so only currency 3 with balance 7 is left.
    QTest::newRow("cry, then none") << QJsonValue(QJsonArray{QJsonObject{{"cry", 3}, {"balance", 7}},
                                                             QJsonObject{{"balance", 9}}, QJsonValue(4)})
                                    << QList<qint64>{3} << QList<double>{7};
}

// Looks at the controller's groups and not at the cards, because an account with no balances has
// no card while zero accounts are hidden, yet must still be in the groups.
void TstBankCashBalances::readsTheCurrencyEntries()
{
    QFETCH(QJsonValue, currencies);
    QFETCH(QList<qint64>, ids);
    QFETCH(QList<double>, balances);
    m_app->server.setRoute("GET", kReport,
                           FakeReply::json(QJsonArray{QJsonObject{
                               {"subsidiaryName", "Safes"}, {"details", QJsonArray{account(11, "Safe", currencies)}}}}));
    QVERIFY(openReport());
    const QList<BankCashBalanceGroup> &groups = page()->controller()->groups();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first().details.size(), 1);
    const BankCashBalanceDetail &detail = groups.first().details.first();
    // Split into two lists so that ids and balances are compared separately and a failure shows
    // which one differs.
    QList<qint64> readIds;
    QList<double> readBalances;
    for (const auto &pair : detail.balances) {
        readIds << pair.first;
        readBalances << pair.second;
    }
    QCOMPARE(readIds, ids);
    QCOMPARE(readBalances, balances);
}

void TstBankCashBalances::hideZeroHidesAccountsAndGroups()
{
    QVERIFY(openReport());
    // Hiding is on from the start; the test has not touched the switch.
    QVERIFY(page()->controller()->hideZero());
    // The zero safe (with a base total), the one without pairs and the whole
    // bank group are hidden.
    QCOMPARE(titles(), (QStringList{"# Safes", "Main safe"}));
    // Row 0 is the "Safes" header, so row 1 is "Main safe". Its base balance is 0, so its two
    // lines are just its two currencies.
    const RecordCard card = page()->listArea()->cards()->card(1);
    QCOMPARE(card.lines.size(), 2);
    QCOMPARE(card.lines.at(0).label, QStringLiteral("USD"));
    QVERIFY(card.lines.at(0).value.contains(QStringLiteral("-1,250.5")));
    QCOMPARE(card.lines.at(1).label, QStringLiteral("AFN"));
}

void TstBankCashBalances::showingZeroLinesTheBaseTotal()
{
    QVERIFY(openReport());
    // The click goes to the toggle inside the tile, as a user's would, and not to the controller.
    QTest::mouseClick(page()->hideZeroSwitch()->toggle(), Qt::LeftButton);
    QTRY_VERIFY(!page()->controller()->hideZero());
    QCOMPARE(titles(), (QStringList{"# Safes", "Main safe", "Old safe", "Loose box", "# Banks", "Kabul Bank"}));
    RecordCardsModel *cards = page()->listArea()->cards();
    const RecordCard old = cards->card(2);
    // "Old safe" has one line for its zero USD balance and one for the base total of -500.
    QCOMPARE(old.lines.size(), 2);
    QCOMPARE(old.lines.at(1).label, QStringLiteral("Base total"));
    // The sign is put into words: -500 reads as 500 with "Credit balance", and the 75 below reads
    // as "Debit balance".
    QVERIFY(old.lines.at(1).value.contains(QStringLiteral("500 \u00B7 Credit balance")));
    const RecordCard loose = cards->card(3);
    // With no currency pairs, a placeholder "Balance" line with a dash stands before the base
    // total.
    QCOMPARE(loose.lines.at(0).label, QStringLiteral("Balance"));
    QCOMPARE(loose.lines.at(0).value, QStringLiteral("\u2014"));
    QVERIFY(loose.lines.at(1).value.contains(QStringLiteral("75 \u00B7 Debit balance")));
    // A base balance of 0 gives no base line.
    QCOMPARE(cards->card(5).lines.size(), 1);
    // Still one request: the switch filters the data already loaded and does not ask the server
    // again.
    QCOMPARE(m_app->server.count("GET", kReport), 1);
}

// The only account has a zero currency balance and a base total of 20. The base total does not
// keep it visible, so the list ends up with no rows, not even a group header.
void TstBankCashBalances::everythingHiddenShowsTheEmptyText()
{
    m_app->server.setRoute("GET", kReport,
                           FakeReply::json(QJsonArray{QJsonObject{
                               {"subsidiaryName", "Banks"},
                               {"details", QJsonArray{account(31, "Kabul Bank", pairs({{2, 0}}), 20)}}}}));
    QVERIFY(openReport());
    QCOMPARE(page()->listArea()->cards()->rowCount(), 0);
    QTRY_VERIFY(page()->listArea()->emptyLabel()->isVisible());
    QCOMPARE(page()->listArea()->emptyLabel()->text(), QStringLiteral("No items found"));
    // The switch has to stay on screen here, since it is the way to bring the hidden account back.
    QVERIFY(page()->hideZeroSwitch()->isVisible());
}

void TstBankCashBalances::failedLoadShowsTheMessage()
{
    m_app->server.setRoute("GET", kReport, FakeReply::json(QJsonObject{{"message", "Ledger closed"}}, 500));
    // Succeeds despite the 500, because it waits for loading to end and not for data.
    QVERIFY(openReport());
    QTRY_VERIFY(page()->listArea()->errorLabel()->isVisible());
    QCOMPARE(page()->listArea()->errorLabel()->text(), QStringLiteral("Ledger closed"));
    QVERIFY(page()->controller()->groups().isEmpty());
    // The good answer must be in place before the retry click, which sends the next request.
    m_app->server.setRoute("GET", kReport, FakeReply::json(report()));
    QTest::mouseClick(page()->listArea()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(titles(), (QStringList{"# Safes", "Main safe"}));
}

void TstBankCashBalances::tapOpensTheStatementOnlyWithAnAccount()
{
    QVERIFY(openReport());
    // "Loose box" has no card while zero accounts are hidden, so they are shown first. The six
    // rows are two headers and four accounts.
    QTest::mouseClick(page()->hideZeroSwitch()->toggle(), Qt::LeftButton);
    QTRY_COMPARE(page()->listArea()->cards()->rowCount(), 6);
    // "Loose box" has no "aid".
    sheet_test::tapRow(page()->listArea(), 3);
    // The tap must leave the report as the current route, because without an account id there is
    // no statement to open.
    QCOMPARE(Router::instance().currentRoute(), BanksRoutes::bankCashBalances);
    sheet_test::tapRow(page()->listArea(), 1);
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    const QVariantMap arguments = Router::instance().arguments();
    // Id 11 is the "aid" of "Main safe", not its row or its group's id.
    QCOMPARE(arguments.value("accountId").toLongLong(), qint64(11));
    QCOMPARE(arguments.value("accountName").toString(), QStringLiteral("Main safe"));
}

void TstBankCashBalances::shareWritesTheVisibleTable()
{
    QVERIFY(openReport());
    QTest::mouseClick(page()->shareButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    // value(0) gives an empty path if none was shared, so the open below fails cleanly instead of
    // reading past the end of the list.
    QFile shared(m_app->plugins.shareSheet->calls.first().paths.value(0));
    QVERIFY(shared.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shared.readAll());
    // The file is tab-separated text. An account takes one row per currency, and its group and
    // name are repeated on each, as the two "Main safe" rows below show.
    QVERIFY2(text.contains(QStringLiteral("Group\tAccount name\tCurrency\tBalance")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Safes\tMain safe\tUSD\t-1,250.5")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Safes\tMain safe\tAFN\t40")), qPrintable(text));
    // The table follows the switch: "Old safe" is hidden on the page, so it is left out of the
    // file too.
    QVERIFY2(!text.contains(QStringLiteral("Old safe")), qPrintable(text));
}

// Unlike sharing, this asks the server for the file, then hands the saved copy to the same share
// sheet.
void TstBankCashBalances::exportSavesTheServersSpreadsheet()
{
    QVERIFY(openReport());
    QTest::mouseClick(page()->exportButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    const RecordedRequest request = m_app->server.requests("GET", kExport).first();
    QCOMPARE(request.query.queryItemValue("format"), QStringLiteral("0"));
    QCOMPARE(request.query.queryItemValue("ledgerId"), QStringLiteral("21"));
    const QFileInfo file(m_app->plugins.shareSheet->calls.first().paths.value(0));
    // Only the start of the name and the suffix are checked; what stands between them is left
    // open.
    QVERIFY(file.fileName().startsWith(QStringLiteral("bank_cash_balances_")));
    QCOMPARE(file.suffix(), QStringLiteral("xlsx"));
    // The share test's snack may still be up; this one then waits its turn.
    QTRY_VERIFY(snacks().contains(QStringLiteral("File ready to share")));
}

QTEST_MAIN(TstBankCashBalances)
#include "tst_bank_cash_balances.moc"
