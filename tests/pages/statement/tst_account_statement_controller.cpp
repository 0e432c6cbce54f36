// The account statement's controller over the real HTTP stack and the fake
// server: construction from both routes, the search body, account options,
// the search filter, day groups and totals, selection, the marking writes,
// colours, exports, print and the jumps to vouchers and related pages.

#include "core/error_hooks.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/accounts_routes.h"
#include "presentation/pages/banks/banks_routes.h"
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"
#include "presentation/pages/debtors/debtors_routes.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/pages/statement/statement_routes.h"
#include "presentation/pages/trading/trading_routes.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The path without what api() makes of it. lastBody calls api() itself, so it takes this as it
// stands; the server calls wrap it first.
const QString kSearch = QStringLiteral("/trans/search");
using Controller = AccountStatementController;

// The three fixed fields are inserted last, so they replace the same keys in extra. Fields a test
// leaves out are absent from the row, not null.
QJsonObject line(qint64 id, const QString &date, const QString &time, QJsonObject extra = {})
{
    extra.insert("id", id);
    extra.insert("date", date);
    extra.insert("time", time);
    return extra;
}
} // namespace

// Tests get their controller in one of two ways. open() goes through the router and finds the
// controller of the page it opened, which covers route arguments and start values; withLines()
// builds one directly in m_own, with account 7 locked and the given rows loaded. Both return null
// on failure, so a test checks the pointer first. The app, the root widget and the routes are
// shared by the whole run, while init() renews server answers, sign-in, permissions and the snack
// bar spy before each test and each data row.
class TstAccountStatementController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the number format before anything is built: the expected texts, such as
        // "1,234.57", need a comma for thousands and a point for decimals on every machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_app = std::make_unique<TestApp>();
        new QVBoxLayout(&m_root);
        m_root.resize(800, 600);
        m_root.show();
        Utils::installSnackBarHost(&m_root);
        // The statement's own routes are real. The other pages are blank widgets, so a jump can be
        // checked by route name and arguments without building its target.
        QList<RouteEntry> routes = StatementRoutes::entries();
        for (const QString &name : {TradingRoutes::buySell, CashChequeRoutes::checksReceived,
                                    CashChequeRoutes::checksIssued, DebtorsRoutes::accountBalance,
                                    AccountsRoutes::accountDetails, BanksRoutes::createBank})
            routes << RouteEntry{name, []() -> QWidget * { return new QWidget; }};
        Router::instance().setRoutes(routes);
        Router::instance().attach(&m_root);
    }
    void init()
    {
        // The reset comes first, as the routes set below would otherwise be lost with those of the
        // previous test.
        m_app->server.reset();
        m_app->signIn();
        Utils::resetForTest();
        // Removes the lookup that openVoucher installs, so that its refusal does not reach later
        // tests.
        PermissionGate::setLevelLookup({});
        FakeServer &s = m_app->server;
        // Account 7 carries ledger and subsidiary numbers and account 8 nothing but a name; tests
        // rely on the names "Cash" and "Karim" being found through these rows.
        s.setRoute("GET", api("/ac-tables"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 7}, {"detailName", "Cash"}, {"lagerId", 21},
                                                          {"subsidiaryId", 3}, {"entityType", "Bank"}},
                                              QJsonObject{{"id", 8}, {"name", "Karim"}}}));
        s.setRoute("GET", api("/currencies"),
                   FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}, {"roundTo", 2}}}));
        // An empty statement is the default answer, so a test that opens a route for an account
        // needs no lines of its own.
        serve(QJsonArray{});
        // A new spy for each test starts with no calls, so snack bars of an earlier test are not
        // counted. It needs the host that initTestCase installed.
        m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }
    void cleanup()
    {
        // The test's own controller goes before the router is cleared. Pointers from withLines()
        // are dead after this.
        m_own.reset();
        Router::instance().clear();
    }
    void cleanupTestCase() { m_app.reset(); }

    void statementPageStartsWithoutAccount();
    void searchBody_data();
    void searchBody();
    void limitAndDatesExcludeEachOther();
    void accountOptions_data();
    void accountOptions();
    void searchFilter_data();
    void searchFilter();
    void daysOrderedOldestFirst();
    void totalsPerCurrency();
    void hiddenSelectionCountsForWritesNotTotals();
    void tickingADaySelectsAllItsLines();
    void markOkSendsBalances();
    void markOkSendsTheServersFigure_data();
    void markOkSendsTheServersFigure();
    void idsFollowRowOrder_data();
    void idsFollowRowOrder();
    void successReloadsThenTells();
    void refusalKeepsSelection();
    void rowColor_data();
    void rowColor();
    void exports_data();
    void exports();
    void exportWithoutAccountSendsNothing();
    void printTable();
    void openVoucher_data();
    void openVoucher();
    void buySellLineOpensAndReloadsOnClose();
    void openDetails_data();
    void openDetails();
    void jumpsNeedAnAccount_data();
    void jumpsNeedAnAccount();
    void jumpsCarryTheAccount_data();
    void jumpsCarryTheAccount();
    void laterSearchWins();

private:
    // Replaces the answer to every later search, including the reload after a write. Tests that
    // write without changing it get the same rows back, so their line indexes still hold.
    void serve(const QJsonArray &rows) { m_app->server.setRoute("POST", api(kSearch), FakeReply::json(rows)); }
    // Opens a statement route as the app does, and waits for its start.
    Controller *open(const QString &route, const QVariant &arguments = {})
    {
        // A refused route gives null, which the caller's QVERIFY reports at once instead of a
        // crash further on.
        if (!Router::instance().toNamed(route, arguments))
            return nullptr;
        // The controller belongs to the page that was opened and not to the test, so it is neither
        // kept in m_own nor deleted here.
        Controller *c = ControllerRegistry::instance().find<Controller>();
        // qWaitFor is used because the QTRY macros return without a value on failure, which does
        // not compile in a function that returns a pointer.
        if (!c || !QTest::qWaitFor([c] { return !c->isLoading(); }))
            return nullptr;
        return c;
    }
    // A controller of the test's own, for a locked account 7 with these lines.
    Controller *withLines(const QJsonArray &rows)
    {
        // The rows have to be in place before onInit() starts the first search.
        serve(rows);
        AccountStatementStart start;
        start.initialAccountId = 7;
        start.initialAccountName = QStringLiteral("Cash");
        start.lockAccount = true;
        m_own = std::make_unique<Controller>(start);
        // No page drives this controller, so its start is called by hand.
        m_own->onInit();
        // Waits for the row count as well as for the end of loading, so a search that failed or
        // gave other rows ends in null and not in a test on the wrong lines.
        if (!QTest::qWaitFor([this, n = rows.size()] { return !m_own->isLoading() && m_own->lines().size() == n; }))
            return nullptr;
        return m_own.get();
    }
    // With no request sent it returns an empty object, so a comparison with an expected body fails
    // cleanly; calling last() on an empty list would not be allowed.
    QJsonObject lastBody(const QByteArray &method, const QString &path) const
    {
        const QList<RecordedRequest> sent = m_app->server.requests(method, api(path));
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }
    // The texts in the order they were shown, repeats included, which lets a test count them as
    // well as look for one.
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *m_snacks)
            out << call.first().toString();
        return out;
    }
    // The controller speaks in indexes into lines(); turning them into ids, in the given order,
    // lets a test compare both content and order.
    QList<qint64> ids(const Controller *c, const QList<int> &indexes) const
    {
        QList<qint64> out;
        for (int i : indexes)
            out << c->lines().at(i).id();
        return out;
    }

    // Held by pointer because it is built in initTestCase, after the locale is set, and not
    // together with the test object.
    std::unique_ptr<TestApp> m_app;
    // A widget held by value: the application object has to exist before the test object is
    // constructed.
    QWidget m_root;
    // Filled by withLines() alone; it stays null in tests that open a route.
    std::unique_ptr<Controller> m_own;
    std::unique_ptr<QSignalSpy> m_snacks;
};

// Without an account the start still reads the account options, but sends no search; the limit is
// already 50 for when an account is chosen.
void TstAccountStatementController::statementPageStartsWithoutAccount()
{
    Controller *c = open(StatementRoutes::statementPage);
    QVERIFY(c);
    QCOMPARE(c->accountId(), std::nullopt);
    QVERIFY(!c->lockAccount());
    QCOMPARE(c->limit(), 50);
    QCOMPARE(c->accountOptions().size(), 2);
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 0);
}

void TstAccountStatementController::searchBody_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QJsonObject>("body");
    // Unset fields are expected as explicit nulls. An object with a null key differs from one
    // without the key, so leaving a field out of the body fails the comparison.
    const QJsonValue null = QJsonValue::Null;
    QTest::newRow("opened for account 7: the last 50")
        << QVariantMap{{"accountId", 7}, {"accountName", "Cash"}, {"ledgerId", 0}, {"subsidiaryId", 0}}
        << QJsonObject{{"aid", 7}, {"brid", 3}, {"currencyId", null}, {"againstCry", null},
                       {"fromDate", null}, {"toDate", null}, {"limit", 50}};
    // Dates without a limit switch the default of 50 off, and limit goes out as null.
    QTest::newRow("both dates, no limit")
        << QVariantMap{{"accountId", 7}, {"fromDate", "2024-03-01"}, {"toDate", "2024-03-31"}}
        << QJsonObject{{"aid", 7}, {"brid", 3}, {"currencyId", null}, {"againstCry", null},
                       {"fromDate", "2024-03-01"}, {"toDate", "2024-03-31"}, {"limit", null}};
    // When both are given the limit wins: 20 is sent and the two dates become null. The currency
    // arrives as the double 2.0 and is sent as 2.
    QTest::newRow("dates and a limit of 20")
        << QVariantMap{{"accountId", 7}, {"fromDate", "2024-03-01"}, {"toDate", "2024-03-31"}, {"limit", 20},
                       {"currencyId", 2.0}}
        << QJsonObject{{"aid", 7}, {"brid", 3}, {"currencyId", 2}, {"againstCry", null},
                       {"fromDate", null}, {"toDate", null}, {"limit", 20}};
}

void TstAccountStatementController::searchBody()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(QJsonObject, body);
    Controller *c = open(StatementRoutes::accountStatement, arguments);
    QVERIFY(c);
    // An account given by the route locks the choice, in contrast to the plain statement page.
    QVERIFY(c->lockAccount());
    // The body can be read only once the request has reached the server, so its arrival is awaited
    // first.
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), 1);
    QCOMPARE(lastBody("POST", kSearch), body);
}

void TstAccountStatementController::limitAndDatesExcludeEachOther()
{
    Controller *c = open(StatementRoutes::accountStatement,
                         QVariantMap{{"accountId", 8}, {"fromDate", "2024-03-01"}, {"toDate", "2024-03-31"}});
    QVERIFY(c);
    // The route gave no name for account 8; it was found in the account options.
    QCOMPARE(c->accountName(), QStringLiteral("Karim"));
    // Each setter undoes the other's choice: a limit of 100 empties both dates, and a start date
    // then takes the limit away.
    c->setLimit(100);
    QCOMPARE(c->fromDate(), QString());
    QCOMPARE(c->toDate(), QString());
    c->setFromDate(QStringLiteral("2024-01-01"));
    QCOMPARE(c->limit(), std::nullopt);
    // "Use date range" without dates: the whole statement.
    c->setFromDate(QString());
    c->setLimit(std::nullopt);
    QVariantMap body = c->payload();
    // A missing key also reads as null from a QVariantMap, so this loop alone would not notice a
    // dropped field. The size check after it does: the seven fields of the search body have to be
    // there.
    for (const char *key : {"fromDate", "toDate", "limit", "currencyId"})
        QVERIFY2(body.value(key).isNull(), key);
    QCOMPARE(body.size(), 7);
}

void TstAccountStatementController::accountOptions_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("ledger");
    QTest::addColumn<qint64>("subsidiary");
    // The detailId is added to the name in brackets, and the ledger number is read from lagerId.
    QTest::newRow("lagerId") << QJsonObject{{"id", 5}, {"detailName", "Cash"}, {"detailId", "1001"},
                                            {"lagerId", 21}, {"subsidiaryId", 2}}
                             << qint64(5) << "Cash (1001)" << qint64(21) << qint64(2);
    // The id -1 marks a row that should give no option; the remaining columns are then not looked
    // at.
    QTest::newRow("id 0 dropped") << QJsonObject{{"id", 0}, {"name", "Nobody"}} << qint64(-1) << "" << qint64(0)
                                  << qint64(0);
    // The name is trimmed, ledgerId serves when lagerId is absent, and a missing subsidiary number
    // becomes 0.
    QTest::newRow("only ledgerId") << QJsonObject{{"id", 6}, {"displayName", " Shop "}, {"ledgerId", 32}}
                                   << qint64(6) << "Shop" << qint64(32) << qint64(0);
}

void TstAccountStatementController::accountOptions()
{
    QFETCH(QJsonObject, row);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(qint64, ledger);
    QFETCH(qint64, subsidiary);
    // Replaces the two accounts from init() before the page opens, because the options are read
    // during its start.
    m_app->server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{row}));
    Controller *c = open(StatementRoutes::statementPage);
    QVERIFY(c);
    if (id < 0) {
        QVERIFY(c->accountOptions().isEmpty());
        return;
    }
    QCOMPARE(c->accountOptions().size(), 1);
    const StatementAccountOption option = c->accountOptions().first();
    QCOMPARE(option.id, id);
    QCOMPARE(option.name, name);
    QCOMPARE(option.ledgerId, ledger);
    QCOMPARE(option.subsidiaryId, subsidiary);
    // Choosing an option has to carry its ledger and subsidiary numbers into the controller, where
    // openDetails() depends on them to pick a page.
    c->setAccount(option);
    QCOMPARE(c->ledgerId(), ledger);
    QCOMPARE(c->subsidiaryId(), subsidiary);
}

void TstAccountStatementController::searchFilter_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::newRow("empty: all") << "" << QList<qint64>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("ABC in description and hidden secret") << " ABC " << QList<qint64>{1, 2};
    QTest::newRow("15: document and debit") << "15" << QList<qint64>{3, 4};
    QTest::newRow("general number") << "g-77" << QList<qint64>{5};
    QTest::newRow("type name") << "receipt" << QList<qint64>{5};
    QTest::newRow("fraction as read") << "2.5" << QList<qint64>{5};
    // A million reads as its digits, never as "1e+06".
    QTest::newRow("a million") << "1000000" << QList<qint64>{6};
    QTest::newRow("a large figure") << "250000000" << QList<qint64>{7};
}

void TstAccountStatementController::searchFilter()
{
    QFETCH(QString, query);
    QFETCH(QList<qint64>, shown);
    // The lines differ in the field that holds the match, so a field dropped from the search shows
    // up as a missing id.
    Controller *c = withLines(QJsonArray{
        line(1, "2024-03-01", "09:00", {{"description", "Paid abc"}}),
        line(2, "2024-03-01", "09:01", {{"secretDesc", "Abc inside"}}),
        line(3, "2024-03-01", "09:02", {{"regSanad", 1501}}),
        line(4, "2024-03-01", "09:03", {{"debitAmount", "2,150"}}),
        line(5, "2024-03-01", "09:04", {{"number", "G-77"}, {"regTypeDesc", "Receipt"}, {"creditAmount", 2.5}}),
        line(6, "2024-03-01", "09:05", {{"debitAmount", 1000000.0}}),
        line(7, "2024-03-01", "09:06", {{"creditAmount", "250,000,000"}}),
    });
    QVERIFY(c);
    c->setShowSecret(false);
    c->setQuery(query);
    QCOMPARE(ids(c, c->filtered()), shown);
}

void TstAccountStatementController::daysOrderedOldestFirst()
{
    Controller *c = withLines(QJsonArray{
        line(10, "2024-03-02T10:00:00", "10:00"),
        line(11, "2024-03-01", "09:00"),
        line(12, "2024-03-02", "08:00"),
        line(9, "2024-03-02", "08:00"),
    });
    QVERIFY(c);
    QCOMPARE(c->groups().size(), 2);
    QCOMPARE(c->groups().at(0).day, QStringLiteral("2024-03-01"));
    QCOMPARE(c->groups().at(1).day, QStringLiteral("2024-03-02"));
    // Within a day the time decides, then the id: 9 and 12 share 08:00, and 10 follows at 10:00.
    QCOMPARE(ids(c, c->groups().at(1).lines), (QList<qint64>{9, 12, 10}));
    // A folded day keeps its header and its count.
    c->toggleGroupCollapsed(QStringLiteral("2024-03-02"));
    QCOMPARE(c->entries().size(), 3);
    QVERIFY(c->entries().at(2).isHeader());
    QCOMPARE(c->groups().at(1).lines.size(), 3);
}

void TstAccountStatementController::totalsPerCurrency()
{
    Controller *c = withLines(QJsonArray{
        line(1, "2024-03-01", "09:00", {{"crySymbol", "USD"}, {"currencyId", 2}, {"debitAmount", 100}}),
        line(2, "2024-03-01", "09:01", {{"crySymbol", "USD"}, {"currencyId", 2}, {"creditAmount", 30}}),
        line(3, "2024-03-01", "09:02", {{"currencyId", 12}, {"debitAmount", 5}}),
    });
    QVERIFY(c);
    const QList<QPair<QString, StatementTotal>> &totals = c->totalsByCurrency();
    QCOMPARE(totals.size(), 2);
    QCOMPARE(totals.at(0).first, QStringLiteral("USD"));
    QCOMPARE(totals.at(0).second.debit.value(), 100.0);
    QCOMPARE(totals.at(0).second.credit.value(), 30.0);
    QCOMPARE(totals.at(1).first, QStringLiteral("#12"));
    QCOMPARE(totals.at(1).second.debit.value(), 5.0);
    QCOMPARE(totals.at(1).second.credit.value(), 0.0);
    QCOMPARE(totals.at(1).second.currencyId, 12);
}

void TstAccountStatementController::hiddenSelectionCountsForWritesNotTotals()
{
    Controller *c = withLines(QJsonArray{
        line(1, "2024-03-01", "09:00", {{"description", "rent"}, {"crySymbol", "USD"}, {"debitAmount", 10}}),
        line(2, "2024-03-01", "09:01", {{"description", "fee"}, {"crySymbol", "USD"}, {"debitAmount", 4}}),
    });
    QVERIFY(c);
    // Starts the selection with the first line and adds the second; both are picked before the
    // query hides one of them.
    c->startSelection(0);
    c->toggleSelection(1);
    c->setQuery(QStringLiteral("fee"));
    QCOMPARE(c->selectedRows().size(), 2);
    QCOMPARE(c->totalsByCurrency().size(), 1);
    // The query leaves the fee line, so the total is 4 and not 14, although the hidden rent line
    // is still selected.
    QCOMPARE(c->totalsByCurrency().first().second.debit.value(), 4.0);
    QVERIFY(c->allSelected());
    m_app->server.setRoute("PATCH", api("/trans/ok"), FakeReply::json(QJsonObject{}));
    TestApp::run(c->markOk());
    // The write covers both selected lines, the hidden one too. Ids are the keys of the object,
    // hence text.
    QCOMPARE(lastBody("PATCH", "/trans/ok").value("idsWithBalances").toObject().keys(),
             (QStringList{"1", "2"}));
}

void TstAccountStatementController::tickingADaySelectsAllItsLines()
{
    Controller *c = withLines(QJsonArray{line(1, "2024-03-01", "09:00"), line(2, "2024-03-01", "09:01"),
                                         line(3, "2024-03-01", "09:02"), line(4, "2024-03-02", "09:00")});
    QVERIFY(c);
    // The day starts partly selected, with its second line. Ticking the day then has to add the
    // missing two rather than clear the one.
    c->startSelection(1);
    c->toggleGroupSelection(0);
    QCOMPARE(c->selectedIds(), (QSet<qint64>{1, 2, 3}));
    QVERIFY(c->selectionMode());
    QVERIFY(c->isGroupSelected(c->groups().at(0)));
    // A second tick on a fully selected day clears it, and with nothing left selected the
    // selection mode ends as well.
    c->toggleGroupSelection(0);
    QVERIFY(c->selectedIds().isEmpty());
    QVERIFY(!c->selectionMode());
}

void TstAccountStatementController::markOkSendsBalances()
{
    Controller *c = withLines(QJsonArray{line(17, "2024-03-01", "09:00", {{"balance", "1,250.5"}}),
                                         line(18, "2024-03-01", "09:01"),
                                         line(19, "2024-03-01", "09:02", {{"balance", -250.5}})});
    QVERIFY(c);
    m_app->server.setRoute("PATCH", api("/trans/ok"), FakeReply::json(QJsonObject{}));
    c->startSelection(0);
    TestApp::run(c->markOk());
    // The balance "1,250.5" came as text and is sent back as the number 1250.5; audited is false
    // unless the caller asks for it.
    QCOMPARE(lastBody("PATCH", "/trans/ok"),
             (QJsonObject{{"idsWithBalances", QJsonObject{{"17", 1250.5}}}, {"audited", false}}));
    c->startSelection(1);
    c->toggleSelection(2);
    TestApp::run(c->markOk(true));
    QCOMPARE(lastBody("PATCH", "/trans/ok"),
             (QJsonObject{{"idsWithBalances", QJsonObject{{"18", 0}, {"19", -250.5}}}, {"audited", true}}));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().stMarkApproved()));
}

void TstAccountStatementController::markOkSendsTheServersFigure_data()
{
    QTest::addColumn<QJsonValue>("balance"); // line 17's, as the server gave it
    QTest::addColumn<QByteArray>("sent");    // the body; empty: refused
    // The whole number has to be written out in digits. The expected value is the exact body, so
    // an exponent form of the same number would fail.
    QTest::newRow("2e15") << QJsonValue(qint64(2000000000000000))
                          << QByteArray(R"({"audited":false,"idsWithBalances":{"17":2000000000000000}})");
    QTest::newRow("2e15 as text") << QJsonValue("2,000,000,000,000,000")
                                  << QByteArray(R"({"audited":false,"idsWithBalances":{"17":2000000000000000}})");
    // Every whole number up to 2^53 in size fits a double exactly, so this one, at the edge, is
    // still accepted.
    QTest::newRow("-2^53") << QJsonValue(qint64(-9007199254740992))
                           << QByteArray(R"({"audited":false,"idsWithBalances":{"17":-9007199254740992}})");
    QTest::newRow("a fraction") << QJsonValue(-250.5)
                                << QByteArray(R"({"audited":false,"idsWithBalances":{"17":-250.5}})");
    // One past the edge: a double cannot hold 9007199254740993 and would turn it into
    // 9007199254740992, so the mark is refused instead of sending a changed figure.
    QTest::newRow("2^53 + 1 as text") << QJsonValue("9007199254740993") << QByteArray();
    // A finite double, but far outside the range in which whole numbers are exact, so it is
    // refused like the text above.
    QTest::newRow("1e308") << QJsonValue(1e308) << QByteArray();
    QTest::newRow("inf") << QJsonValue("inf") << QByteArray();
}

// The balance a line is marked at goes back as the server gave it; one the
// client cannot read whole stops the mark, naming the line.
void TstAccountStatementController::markOkSendsTheServersFigure()
{
    QFETCH(QJsonValue, balance);
    QFETCH(QByteArray, sent);
    // The type name and document number are there for the refusal, which names the line as "Cash
    // #412".
    Controller *c = withLines(QJsonArray{line(17, "2024-03-01", "09:00",
                                              {{"balance", balance}, {"regTypeDesc", "Cash"}, {"regSanad", 412}})});
    QVERIFY(c);
    m_app->server.setRoute("PATCH", api("/trans/ok"), FakeReply::json(QJsonObject{}));
    c->startSelection(0);
    TestApp::run(c->markOk());
    const QList<RecordedRequest> requests = m_app->server.requests("PATCH", api("/trans/ok"));
    if (sent.isEmpty()) {
        // A refusal comes before the request: nothing is sent, and the selection stays so that the
        // user can change it.
        QVERIFY(requests.isEmpty());
        QTRY_VERIFY(snacks().contains(QStringLiteral(
            "Cash #412: the server's figure cannot be read whole, so it cannot be sent back. Nothing was sent.")));
        QCOMPARE(c->selectedIds(), QSet<qint64>{17});
        return;
    }
    QCOMPARE(requests.size(), 1);
    // Compared as bytes and not as parsed JSON, which would treat two spellings of the same number
    // as equal.
    QCOMPARE(requests.last().body, sent);
}

void TstAccountStatementController::idsFollowRowOrder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("color");
    QTest::addColumn<QJsonObject>("body");
    // The order 30, 10 is that of the server's rows. It is neither the order of selection (10,
    // then 30) nor that of the days, where March 1 comes first.
    QTest::newRow("clear review") << "/trans/not-ok" << qint64(0) << QJsonObject{{"ids", QJsonArray{30, 10}}};
    QTest::newRow("a colour") << "/trans/color" << qint64(9365172)
                              << QJsonObject{{"ids", QJsonArray{30, 10}}, {"color", 9365172}};
    // Taking a colour off is also a colour write; the special value noColor is sent as it is.
    QTest::newRow("no colour") << "/trans/color" << qint64(Controller::noColor)
                               << QJsonObject{{"ids", QJsonArray{30, 10}}, {"color", -16777201}};
}

void TstAccountStatementController::idsFollowRowOrder()
{
    QFETCH(QString, path);
    QFETCH(qint64, color);
    QFETCH(QJsonObject, body);
    Controller *c = withLines(QJsonArray{line(30, "2024-03-02", "09:00"), line(20, "2024-03-01", "09:00"),
                                         line(10, "2024-03-01", "09:01")});
    QVERIFY(c);
    m_app->server.setRoute("PATCH", api(path), FakeReply::json(QJsonObject{}));
    // Selected in another order than the server's rows.
    c->startSelection(2);
    c->toggleSelection(0);
    // The path picks the action under test. Clearing a review takes no colour, so that row's
    // colour column is unused.
    if (path.endsWith("not-ok"))
        TestApp::run(c->clearOk());
    else
        TestApp::run(c->setColor(color));
    QCOMPARE(lastBody("PATCH", path), body);
}

void TstAccountStatementController::successReloadsThenTells()
{
    Controller *c = withLines(QJsonArray{line(1, "2024-03-01", "09:00", {{"description", "old"}})});
    QVERIFY(c);
    m_app->server.setRoute("PATCH", api("/trans/description"), FakeReply::json(QJsonObject{}));
    const int searches = m_app->server.count("POST", api(kSearch));
    // Holds the reload back, which opens a gap between the finished write and the new lines where
    // the state can be checked.
    FakeHold reload = m_app->server.hold("POST", api(kSearch));
    c->startSelection(0);
    // Started without waiting: the call does not finish before its reload does, and that reload is
    // being held.
    fireAndForget(c->saveDescription(0, QStringLiteral("  new text ")));
    QTRY_COMPARE(reload.caught(), 1);
    // The text goes out as typed, with its outer spaces.
    QCOMPARE(lastBody("PATCH", "/trans/description"), (QJsonObject{{"id", 1}, {"newDescription", "  new text "}}));
    // The token already stands at 1 and the selection is empty while the reload is still on its
    // way, so neither depends on its answer.
    QCOMPARE(c->balanceReloadToken(), 1);
    QVERIFY(c->selectedIds().isEmpty());
    // The snack bar waits for the reload.
    QVERIFY(!snacks().contains(AppLocalizations::of().stDescriptionUpdated()));
    reload.release();
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().stDescriptionUpdated()));
    // One write leads to exactly one new search.
    QCOMPARE(m_app->server.count("POST", api(kSearch)), searches + 1);
}

void TstAccountStatementController::refusalKeepsSelection()
{
    Controller *c = withLines(QJsonArray{line(1, "2024-03-01", "09:00"), line(2, "2024-03-01", "09:01")});
    QVERIFY(c);
    // The server's own message is what the user should see, word for word.
    m_app->server.setRoute("PATCH", api("/trans/ok"), FakeReply::json(QJsonObject{{"message", "Period closed"}}, 400));
    c->startSelection(1);
    TestApp::run(c->markOk());
    QTRY_VERIFY(snacks().contains("Period closed"));
    // After a refusal the selection stays for another try, the controller is free again, and the
    // unchanged token says that no balance needs to be read anew.
    QCOMPARE(c->selectedIds(), QSet<qint64>{2});
    QVERIFY(!c->busy());
    QCOMPARE(c->balanceReloadToken(), 0);
    // Nothing selected: nothing sent.
    c->clearSelection();
    // The refused attempt was already counted, so the check is that the number does not grow, not
    // that it is zero.
    const int sent = m_app->server.count("PATCH", api("/trans/ok"));
    TestApp::run(c->markOk());
    QCOMPARE(m_app->server.count("PATCH", api("/trans/ok")), sent);
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().stSelectRows()));
}

void TstAccountStatementController::rowColor_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("color");
    // The lowest byte is red, then green, then blue. 9365172 is 0x8EE6B4, which reads as red b4,
    // green e6, blue 8e.
    QTest::newRow("green") << qint64(9365172) << "#b4e68e";
    QTest::newRow("red") << qint64(15132415) << "#ffe6e6";
    // The byte above the three colour bytes is ignored, whether it is 0x7F here or makes the
    // 32-bit number negative as in the next row.
    QTest::newRow("red, high byte set") << qint64(15132415 | 0x7F000000) << "#ffe6e6";
    QTest::newRow("red, negative") << qint64(qint32(15132415u | 0xFF000000u)) << "#ffe6e6";
    QTest::newRow("zero") << qint64(0) << "";
    // The low three bytes of -16777201 are 0x00000F, which would read as the dark red #0f0000. The
    // value therefore has to be recognised before the bytes are taken apart.
    QTest::newRow("no color") << qint64(-16777201) << "";
}

void TstAccountStatementController::rowColor()
{
    QFETCH(qint64, value);
    QFETCH(QString, color);
    const std::optional<QColor> shown = statementRowColor(value);
    // No colour is an empty optional; it is turned into an empty name so that one comparison
    // covers both outcomes.
    QCOMPARE(shown ? shown->name() : QString(), color);
    if (color.isEmpty())
        QCOMPARE(statementColorLabel(AppLocalizations::of(), value), AppLocalizations::of().stColorNone());
}

void TstAccountStatementController::exports_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("file");
    // Format 0 gives xlsx and 1 gives pdf. The number in the name changes from run to run, so the
    // names are patterns.
    QTest::newRow("xlsx") << 0 << false << "account_statement_\\d+\\.xlsx";
    QTest::newRow("pdf") << 1 << false << "account_statement_\\d+\\.pdf";
    QTest::newRow("xlsx_secret") << 0 << true << "account_statement_secret_\\d+\\.xlsx";
    QTest::newRow("pdf_secret") << 1 << true << "account_statement_secret_\\d+\\.pdf";
}

void TstAccountStatementController::exports()
{
    QFETCH(int, format);
    QFETCH(bool, secret);
    QFETCH(QString, file);
    Controller *c = withLines(QJsonArray{line(1, "2024-03-01", "09:00")});
    QVERIFY(c);
    m_app->server.setRoute("POST", api("/exports/transactions"), FakeReply::raw(format == 1 ? "%PDF-1.4" : "PK bytes", 200, "application/octet-stream"));
    // The share sheet belongs to the app shared by all tests, so calls from an earlier data row
    // have to be dropped before counting.
    m_app->plugins.shareSheet->calls.clear();
    // Hides every line. The export still goes out with the full search body, because it is made
    // from the server's search and not from the lines in view.
    c->setQuery(QStringLiteral("nothing matches"));
    TestApp::run(c->exportServer(format, secret));
    const QList<RecordedRequest> sent = m_app->server.requests("POST", api("/exports/transactions"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue("format"), QString::number(format));
    // The secret parameter is 1 or has no value; there is no "0".
    QCOMPARE(sent.first().query.queryItemValue("secret"), secret ? QStringLiteral("1") : QString());
    QCOMPARE(sent.first().json().toObject(), QJsonObject::fromVariantMap(c->payload()));
    QTRY_COMPARE(m_app->plugins.shareSheet->calls.size(), 1);
    // value(0) gives an empty path when the list is empty, so the pattern check below reports it
    // instead of a failed index.
    const QString name = QFileInfo(m_app->plugins.shareSheet->calls.first().paths.value(0)).fileName();
    QVERIFY2(QRegularExpression("^" + file + "$").match(name).hasMatch(), qPrintable(name));
    QVERIFY(!c->busy());
}

void TstAccountStatementController::exportWithoutAccountSendsNothing()
{
    Controller *c = open(StatementRoutes::statementPage);
    QVERIFY(c);
    // Neither call has an account to work with. Each stops before sending and gives the same
    // warning.
    TestApp::run(c->exportServer(0));
    TestApp::run(c->load());
    QVERIFY(m_app->server.requests("POST", api("/exports/transactions")).isEmpty());
    QCOMPARE(m_app->server.count("POST", api(kSearch)), 0);
    // The same warning twice in a row shows once.
    QTRY_COMPARE(snacks().count(AppLocalizations::of().dcSelectAccount()), 1);
}

void TstAccountStatementController::printTable()
{
    const AppLocalizations &t = AppLocalizations::of();
    Controller *c = withLines(QJsonArray{
        line(1, "2024-03-01", "09:00",
             {{"regTypeDesc", "Receipt"}, {"regSanad", 44}, {"currencyId", 2}, {"crySymbol", "USD"},
              {"balance", -1500}, {"balanceStatus", "Cr"}, {"ok", 1}, {"audited", true}, {"okBalance", 20},
              {"debitAmount", 1234.567}, {"secretDesc", "inner"}}),
        line(2, "2024-03-01", "09:01", {{"ok", 1}}),
        line(3, "2024-03-01", "09:02", {{"ok", 2}}),
    });
    QVERIFY(c);
    // Hiding the secret text takes away column 5, so the later columns move one to the left. The
    // row checks below use the 11-column layout, where 5 is the debit.
    QCOMPARE(c->printColumns(t).size(), 12);
    QCOMPARE(c->printColumns(t).at(5), t.stSecretDescription());
    c->setShowSecret(false);
    QCOMPARE(c->printColumns(t).size(), 11);
    const QList<QStringList> rows = c->printRows(t);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).at(1), QStringLiteral("44"));
    // 1234.567 is rounded to two decimals, matching the roundTo of 2 that init() serves for
    // currency 2.
    QCOMPARE(rows.at(0).at(5), QStringLiteral("1,234.57"));
    // The balance -1500 is printed without its sign, since the status "Cr" already tells the side.
    QCOMPARE(rows.at(0).at(8), QStringLiteral("1,500 Cr"));
    // The status needs both fields: ok 1 with audited is approved, ok 1 alone is reviewed, and ok
    // 2 is not reviewed. A missing okBalance prints as blank, not as 0.
    QCOMPARE(rows.at(0).at(9), t.stMarkApproved());
    QCOMPARE(rows.at(0).at(10), QStringLiteral("20"));
    QCOMPARE(rows.at(1).at(9), t.stReviewed());
    QCOMPARE(rows.at(1).at(10), QString());
    QCOMPARE(rows.at(2).at(9), t.stNotReviewed());
    QCOMPARE(c->printTitle(t), t.statement() + QStringLiteral(" \u2014 Cash"));
    // Only the selected visible lines are printed.
    c->startSelection(2);
    QCOMPARE(c->printRows(t).size(), 1);
}

void TstAccountStatementController::openVoucher_data()
{
    QTest::addColumn<int>("specsLevel");
    QTest::addColumn<int>("regType");
    QTest::addColumn<QString>("snack");
    // Type 1 does have a page, as the buy and sell test shows, so in this row the permission alone
    // stops the opening. The next row permits it and fails on the type.
    QTest::newRow("specs refused") << 2 << 1 << AppLocalizations::of().dcAccessDenied();
    QTest::newRow("type without a page") << 0 << 4 << AppLocalizations::of().stOpenUnavailable();
}

void TstAccountStatementController::openVoucher()
{
    QFETCH(int, specsLevel);
    QFETCH(int, regType);
    QFETCH(QString, snack);
    Controller *c = withLines(QJsonArray{line(1, "2024-03-01", "09:00", {{"regType", regType}, {"regSanad", 90}})});
    QVERIFY(c);
    // The level is captured by value, because the lookup stays installed after this function
    // returns, until the next init(). Other permissions answer 0, so nothing else can be the cause
    // of the refusal.
    PermissionGate::setLevelLookup([specsLevel](const QString &resource, const QString &action) {
        return resource == "accountStatement" && action == "specs" ? specsLevel : 0;
    });
    const int searches = m_app->server.count("POST", api(kSearch));
    TestApp::run(c->openVoucher(0));
    QTRY_VERIFY(snacks().contains(snack));
    // A failed opening changes nothing: no page, no new search and no balance reload.
    QVERIFY(Router::instance().currentRoute() != TradingRoutes::buySell);
    QCOMPARE(m_app->server.count("POST", api(kSearch)), searches);
    QCOMPARE(c->balanceReloadToken(), 0);
}

void TstAccountStatementController::buySellLineOpensAndReloadsOnClose()
{
    Controller *c = withLines(QJsonArray{line(1, "2024-03-01", "09:00", {{"regType", 1}, {"regSanad", 90}})});
    QVERIFY(c);
    // A page under the voucher, to come back to.
    QVERIFY(Router::instance().toNamed(DebtorsRoutes::accountBalance));
    // Counted after the page below has opened, so that only a search caused by closing the voucher
    // adds to it.
    const int searches = m_app->server.count("POST", api(kSearch));
    // The call lasts until the voucher is closed, so waiting for it here would block before back()
    // is reached.
    fireAndForget(c->openVoucher(0));
    QTRY_COMPARE(Router::instance().currentRoute(), TradingRoutes::buySell);
    // The voucher is opened by the line's document number, its regSanad of 90.
    QCOMPARE(Router::instance().rawArguments().toMap().value("number").toLongLong(), 90);
    QCOMPARE(c->balanceReloadToken(), 0);
    Router::instance().back();
    // Closing the voucher triggers one search and moves the token from 0 to 1, since the voucher
    // may have been changed while it was open.
    QTRY_COMPARE(m_app->server.count("POST", api(kSearch)), searches + 1);
    QCOMPARE(c->balanceReloadToken(), 1);
}

void TstAccountStatementController::openDetails_data()
{
    QTest::addColumn<qint64>("ledger");
    QTest::addColumn<qint64>("subsidiary");
    QTest::addColumn<QString>("route");
    // Ledger 21 with subsidiary 3 leads to the bank page; without a ledger the account is treated
    // as a customer.
    QTest::newRow("bank account") << qint64(21) << qint64(3) << BanksRoutes::createBank;
    QTest::newRow("no ledger: customer") << qint64(0) << qint64(0) << AccountsRoutes::accountDetails;
}

void TstAccountStatementController::openDetails()
{
    QFETCH(qint64, ledger);
    QFETCH(qint64, subsidiary);
    QFETCH(QString, route);
    // With no account options, the ledger and subsidiary numbers can come only from the route's
    // arguments.
    m_app->server.setRoute("GET", api("/ac-tables"), FakeReply::json(QJsonArray{}));
    Controller *c = open(StatementRoutes::accountStatement,
                         QVariantMap{{"accountId", 70}, {"ledgerId", ledger}, {"subsidiaryId", subsidiary}});
    QVERIFY(c);
    c->openDetails();
    QTRY_COMPARE(Router::instance().currentRoute(), route);
}

namespace {
// The account's related pages, by the name the tests give them.
void jump(AccountStatementController *c, const QString &to)
{
    // openBanks() has to be run to its end, while the others are plain calls. A name not listed
    // here does nothing.
    if (to == "banks")
        TestApp::run(c->openBanks());
    else if (to == "balance")
        c->openBalance();
    else if (to == "received")
        c->openCheques(true);
    else if (to == "issued")
        c->openCheques(false);
    else if (to == "details")
        c->openDetails();
}
} // namespace

void TstAccountStatementController::jumpsNeedAnAccount_data()
{
    QTest::addColumn<QString>("to");
    for (const char *to : {"banks", "balance", "received", "issued", "details"})
        QTest::newRow(to) << QString::fromLatin1(to);
}

void TstAccountStatementController::jumpsNeedAnAccount()
{
    QFETCH(QString, to);
    Controller *c = open(StatementRoutes::statementPage);
    QVERIFY(c);
    jump(c, to);
    // The jump is turned down with a request to choose an account, and the statement stays the
    // current page.
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().dcSelectAccount()));
    QCOMPARE(Router::instance().currentRoute(), StatementRoutes::statementPage);
}

void TstAccountStatementController::jumpsCarryTheAccount_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::newRow("received cheques") << "received" << CashChequeRoutes::checksReceived
                                      << QVariantMap{{"accountId", 7}};
    QTest::newRow("issued cheques") << "issued" << CashChequeRoutes::checksIssued << QVariantMap{{"accountId", 7}};
    // The balance page also gets the account's name. The route was opened with the id alone, so
    // "Cash" comes from the account options.
    QTest::newRow("balance") << "balance" << DebtorsRoutes::accountBalance
                             << QVariantMap{{"accountId", 7}, {"accountName", "Cash"}};
}

void TstAccountStatementController::jumpsCarryTheAccount()
{
    QFETCH(QString, to);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    Controller *c = open(StatementRoutes::accountStatement, QVariantMap{{"accountId", 7}});
    QVERIFY(c);
    jump(c, to);
    QTRY_COMPARE(Router::instance().currentRoute(), route);
    const QVariantMap sent = Router::instance().rawArguments().toMap();
    // Comparing the keys as well catches an extra argument, which the loop over the expected ones
    // would miss.
    QCOMPARE(sent.keys(), arguments.keys());
    // Compared as text, so it does not matter which integer type carries the id.
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        QCOMPARE(sent.value(it.key()).toString(), it.value().toString());
}

void TstAccountStatementController::laterSearchWins()
{
    Controller *c = withLines(QJsonArray{});
    QVERIFY(c);
    // Catches the first search, so that its answer can be delivered after that of the second.
    FakeHold first = m_app->server.hold("POST", api(kSearch));
    m_app->server.enqueue("POST", api(kSearch), FakeReply::json(QJsonArray{line(1, "2024-03-01", "09:00")}));
    m_app->server.enqueue("POST", api(kSearch), FakeReply::json(QJsonArray{line(2, "2024-03-01", "09:00")}));
    fireAndForget(c->load());
    // The first search has to be at the server before the second starts; otherwise it would not be
    // certain which of them is held.
    QTRY_COMPARE(first.caught(), 1);
    TestApp::run(c->load());
    QCOMPARE(ids(c, c->filtered()), QList<qint64>{2});
    first.release();
    QTRY_VERIFY(!c->isLoading());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(ids(c, c->filtered()), QList<qint64>{2});
}

// Creates the application object before the test object, which the widget member m_root needs. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstAccountStatementController)
#include "tst_account_statement_controller.moc"
