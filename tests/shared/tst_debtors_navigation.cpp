/*
 * Checks how DebtorsScope turns an account into a page, and how it shares a printed table as a
 * file. One TestApp and one set of app routes serve the whole run. Each test starts from the
 * debtors page with empty permissions, then calls a DebtorsScope function and compares what the
 * routeChanged listener and the snack bar spy recorded. The sharing tests look instead at the
 * calls kept by the fake share sheet and at the file written to disk. Because the app, router and
 * spies are shared, init() has to empty the recordings before each data row.
 */
#include "presentation/shared/debtors/debtors_shared.h"

#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "routes/app_pages.h"
#include "test_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {
using OptName = std::optional<QString>;
} // namespace

// Qt Test columns and QFETCH need a metatype for OptName. The macro has to stand at global scope,
// hence its place after the anonymous namespace closes.
Q_DECLARE_METATYPE(OptName)

class TestDebtorsNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void entityType_data();
    void entityType();
    void detailsByEntityType_data();
    void detailsByEntityType();
    void statementAndBalance_data();
    void statementAndBalance();
    void sharesATabSeparatedTable_data();
    void sharesATabSeparatedTable();
    void shareFailureShowsExportFailed_data();
    void shareFailureShowsExportFailed();

private:
    void denyMenu(const QStringList &resources, int level);
    // The routes opened above the first one, with their arguments.
    QList<QPair<QString, QVariantMap>> opened();

    std::unique_ptr<TestApp> app;
    // A QWidget needs a QApplication first. QTEST_MAIN creates one before it constructs this
    // object, so a plain member works.
    QWidget root;
    Router &router = Router::instance();
    std::unique_ptr<QSignalSpy> snacks;
    QList<QPair<QString, QVariantMap>> m_opened;
};

// The order matters: the routes are attached to root and the snack bar host is installed before
// the spy asks for SnackBarHost::instance(). Arguments are read from the router inside the
// listener, so each recorded name is paired with the arguments current at that moment.
void TestDebtorsNavigation::initTestCase()
{
    app = std::make_unique<TestApp>();
    attachAppRoutes(root, QSize(800, 600));
    Utils::installSnackBarHost(&root);
    root.show();
    snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    connect(&router, &Router::routeChanged, this, [this](const QString &name) {
        m_opened.append({name, router.arguments()});
    });
}

void TestDebtorsNavigation::init()
{
    getIt.get<PermissionService>()->clear();
    Utils::resetForTest();
    // A page to navigate from.
    QVERIFY(router.offAllNamed(DebtorsRoutes::debtorsPage));
    // Cleared after the navigation above, so the starting page does not count as an opened one.
    // The tests rely on this when they expect exactly one entry.
    m_opened.clear();
    snacks->clear();
}

void TestDebtorsNavigation::cleanup()
{
    router.clear();
    ControllerRegistry::instance().releaseAll();
}

void TestDebtorsNavigation::cleanupTestCase()
{
    // The last page's lookups end before the app goes, so none stays suspended.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // The spy goes before the app.
    snacks.reset();
    app.reset();
}

// Replaces the whole permission map rather than adding to it. A resource denied by an earlier call
// is therefore no longer listed unless it is passed again, which detailsByEntityType() uses to
// lift its first refusal.
void TestDebtorsNavigation::denyMenu(const QStringList &resources, int level)
{
    QVariantMap permissions;
    for (const QString &resource : resources)
        permissions.insert(resource, QVariantMap{{QStringLiteral("menu"), level}});
    getIt.get<PermissionService>()->permissions = permissions;
}

// Runs pending events before reading the list, so a navigation that was queued is counted too. The
// result is a copy of all entries since init(); calling this does not empty the list.
QList<QPair<QString, QVariantMap>> TestDebtorsNavigation::opened()
{
    QCoreApplication::processEvents();
    return m_opened;
}

// The expected type is the two numbers written side by side: 32 and 1 give 321.
void TestDebtorsNavigation::entityType_data()
{
    QTest::addColumn<qint64>("ledger");
    QTest::addColumn<qint64>("subsidiary");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("customer") << qint64(32) << qint64(1) << qint64(321);
    // Tells joining digits apart from ledger * 10 + subsidiary, which would give 220 here instead
    // of 2110.
    QTest::newRow("two-digit subsidiary") << qint64(21) << qint64(10) << qint64(2110);
    QTest::newRow("zeros") << qint64(0) << qint64(0) << qint64(0);
    // Side by side these would read "21-3", which is no number, and the expected type is 0.
    QTest::newRow("negative subsidiary") << qint64(21) << qint64(-3) << qint64(0);
}

void TestDebtorsNavigation::entityType()
{
    QFETCH(qint64, ledger);
    QFETCH(qint64, subsidiary);
    QFETCH(qint64, expected);
    QCOMPARE(DebtorsScope::entityTypeOf(ledger, subsidiary), expected);
}

// Each row gives the ids, the permission resource that guards the page, and the exact route and
// arguments expected for account 77. The maps are written with int literals; QVariant compares
// numbers by value, so they also match qint64 arguments.
void TestDebtorsNavigation::detailsByEntityType_data()
{
    QTest::addColumn<qint64>("ledger");
    QTest::addColumn<qint64>("subsidiary");
    QTest::addColumn<OptName>("name");
    QTest::addColumn<QString>("resource"); // empty: opened without a check
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");

    const QString other = AccountsRoutes::createOtherAccounts;
    // The only row that expects entityType among the arguments. It also opens the details page,
    // while the other rows lead to create pages.
    QTest::newRow("321 customer") << qint64(32) << qint64(1) << OptName{"Ali"} << "createCustomer"
                                  << AccountsRoutes::accountDetails
                                  << QVariantMap{{"accountId", 77}, {"ledgerId", 32}, {"subsidiaryId", 1},
                                                 {"entityType", 321}, {"accountName", "Ali"}};
    QTest::newRow("211 liquidity safe") << qint64(21) << qint64(1) << OptName{"Safe"} << "createLiquidity"
                                        << AccountsRoutes::createLiquidity
                                        << QVariantMap{{"accountId", 77}, {"accountName", "Safe"}};
    // Without a name the accountName key must be absent, not present with an empty value.
    QTest::newRow("212 fund box") << qint64(21) << qint64(2) << OptName{} << "createCustomerFundBox"
                                  << AccountsRoutes::createFundBox << QVariantMap{{"accountId", 77}};
    QTest::newRow("213 bank account") << qint64(21) << qint64(3) << OptName{"Main"} << "createBankAccount"
                                      << BanksRoutes::createBank
                                      << QVariantMap{{"accountId", 77}, {"accountName", "Main"}};
    QTest::newRow("323 exchange company") << qint64(32) << qint64(3) << OptName{} << "createExchange"
                                          << AccountsRoutes::createExchange << QVariantMap{{"accountId", 77}};
    // Four ledger and subsidiary pairs, types 214, 311, 312 and 511, share one page and one
    // resource. Their ids travel along as arguments.
    for (const auto &[ledger, subsidiary] : {std::pair{21, 4}, {31, 1}, {31, 2}, {51, 1}}) {
        // The tag is a temporary of this loop step, which is enough because QTest::newRow keeps
        // its own copy of the text.
        const QByteArray tag = "other " + QByteArray::number(ledger) + QByteArray::number(subsidiary);
        QTest::newRow(tag.constData()) << qint64(ledger) << qint64(subsidiary) << OptName{"X"}
                                       << "createOtherAccount" << other
                                       << QVariantMap{{"accountId", 77}, {"ledgerId", ledger},
                                                      {"subsidiaryId", subsidiary}, {"accountName", "X"}};
    }
    // Type 2110 has no resource of its own. It still opens the page for other accounts with its
    // raw ids, only without a permission check.
    QTest::newRow("2110 unchecked") << qint64(21) << qint64(10) << OptName{} << "" << other
                                    << QVariantMap{{"accountId", 77}, {"ledgerId", 21}, {"subsidiaryId", 10}};
    // The negative subsidiary is passed on unchanged, even though the entity type worked out from
    // it is 0.
    QTest::newRow("type 0 unchecked") << qint64(21) << qint64(-3) << OptName{} << "" << other
                                      << QVariantMap{{"accountId", 77}, {"ledgerId", 21}, {"subsidiaryId", -3}};
}

// Guarded rows run twice: first with their own resource denied, where nothing may open, then with
// only the five other resources denied, where the page must open. The second half shows that each
// kind asks for its own resource and no other.
void TestDebtorsNavigation::detailsByEntityType()
{
    QFETCH(qint64, ledger);
    QFETCH(qint64, subsidiary);
    QFETCH(OptName, name);
    QFETCH(QString, resource);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);

    const QStringList every{"createCustomer",    "createLiquidity", "createCustomerFundBox",
                            "createBankAccount", "createExchange",  "createOtherAccount"};
    if (!resource.isEmpty()) {
        // Shown disabled or hidden: both refuse, with one snack bar each time.
        for (int level : {1, 2}) {
            denyMenu({resource}, level);
            // Repeats the reset from init(), so the second level starts from the same Utils state
            // as the first.
            Utils::resetForTest();
            DebtorsScope::openDetails(77, name, ledger, subsidiary);
            // opened() processes events first, so a navigation that arrives late would still fail
            // this check.
            QVERIFY(opened().isEmpty());
            QTRY_COMPARE(snacks->size(), 1);
            // Taking the entry out empties the spy. The next level can then expect a size of 1
            // again, and the last check of the test a size of 0.
            const QList<QVariant> snack = snacks->takeFirst();
            QCOMPARE(snack.at(0).toString(), QStringLiteral("Access denied"));
            QCOMPARE(snack.at(1).value<SnackBarType>(), SnackBarType::error);
        }
        // Other kinds' refusals do not matter.
        QStringList others = every;
        others.removeAll(resource);
        denyMenu(others, 2);
    } else {
        // An empty resource means no check is expected, so all six are denied and the page must
        // open all the same.
        denyMenu(every, 2);
    }

    DebtorsScope::openDetails(77, name, ledger, subsidiary);
    const auto pages = opened();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().first, route);
    QCOMPARE(pages.first().second, arguments);
    QCOMPARE(router.currentRoute(), route);
    QCOMPARE(snacks->size(), 0);
}

// Both kinds of page are opened for account 5, and the rows fix which argument keys appear when a
// value is left out.
void TestDebtorsNavigation::statementAndBalance_data()
{
    QTest::addColumn<bool>("statement");
    QTest::addColumn<OptName>("name");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");

    // Ledger and subsidiary are sent as 0 when the caller omits them, whereas a missing name
    // leaves its key out.
    QTest::newRow("statement, defaults")
        << true << OptName{} << StatementRoutes::accountStatement
        << QVariantMap{{"accountId", 5}, {"ledgerId", 0}, {"subsidiaryId", 0}};
    QTest::newRow("statement, named")
        << true << OptName{"Ali"} << StatementRoutes::accountStatement
        << QVariantMap{{"accountId", 5}, {"ledgerId", 32}, {"subsidiaryId", 1}, {"accountName", "Ali"}};
    QTest::newRow("balance, no name") << false << OptName{} << DebtorsRoutes::accountBalance
                                      << QVariantMap{{"accountId", 5}};
    // An empty string is still a name that was given, so the key stays. Compare the row above,
    // where the optional holds nothing.
    QTest::newRow("balance, empty name") << false << OptName{""} << DebtorsRoutes::accountBalance
                                         << QVariantMap{{"accountId", 5}, {"accountName", ""}};
}

void TestDebtorsNavigation::statementAndBalance()
{
    QFETCH(bool, statement);
    QFETCH(OptName, name);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);

    // Statement and balance open without any permission check.
    denyMenu({"createCustomer", "accountStatement"}, 2);
    // "name" tests whether the optional holds a value, not whether the text is empty. Only the
    // "statement, named" row takes this branch; the defaults row must use the one-argument call to
    // reach the default ids.
    if (statement && name)
        DebtorsScope::openStatement(5, name, 32, 1);
    else if (statement)
        DebtorsScope::openStatement(5);
    else
        DebtorsScope::openBalance(5, name);

    const auto pages = opened();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().first, route);
    QCOMPARE(pages.first().second, arguments);
}

// The expected text is the title, an empty line, the header line and one line per row. Cells are
// separated by tabs and every line ends with a line feed, the last one included.
void TestDebtorsNavigation::sharesATabSeparatedTable_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no rows") << QStringList{"Account", "USD"} << QList<QStringList>{}
                             << "Balances\n\nAccount\tUSD\n";
    // "1,200" is written without quotes, since the comma is not the separator. The second name
    // checks that text outside ASCII survives the UTF-8 file.
    QTest::newRow("rows") << QStringList{"Account", "USD"}
                          << QList<QStringList>{{"Ali", "1,200"}, {"\u0645\u062D\u0645\u062F", "-5"}}
                          << "Balances\n\nAccount\tUSD\nAli\t1,200\n\u0645\u062D\u0645\u062F\t-5\n";
    // A tab or break inside a cell would shift the columns or start a new row, so each becomes a
    // space. A carriage return with line feed counts as one break: "a\r\nb" gives "a b" with a
    // single space.
    QTest::newRow("tabs and breaks in cells")
        << QStringList{"Name\tfull", "Note"}
        << QList<QStringList>{{"Ali\tReza", "line one\nline two"}, {"a\r\nb", "c\rd"}}
        << "Balances\n\nName full\tNote\nAli Reza\tline one line two\na b\tc d\n";
    // Cells that start like a formula get a leading apostrophe, in headers as well as rows. A
    // leading tab does not hide the sign: "\t=1" becomes "' =1". In "a=b" the sign is not at the
    // start, so the cell stays as it is.
    QTest::newRow("formulas are kept as text")
        << QStringList{"=cmd|' /C calc'!A0", "Note"}
        << QList<QStringList>{{"=HYPERLINK(\"https://x.example\")", "@SUM(A1)"},
                              {"+cmd", "-x"},
                              {"-2+3", "=1+1"},
                              {"\t=1", "a=b"}}
        << "Balances\n\n'=cmd|' /C calc'!A0\tNote\n'=HYPERLINK(\"https://x.example\")\t'@SUM(A1)\n"
           "'+cmd\t'-x\n'-2+3\t'=1+1\n' =1\ta=b\n";
    // The counterpart of the row above: a leading plus or minus alone does not call for an
    // apostrophe. "-12 USD", "+98 21 5555" and a lone "-" stay bare, while "-2+3" and "-x" above
    // are marked.
    QTest::newRow("signed numbers stay numbers")
        << QStringList{"Amount", "Rate"}
        << QList<QStringList>{{"-1,250.50", "+98 21 5555"}, {"-12 USD", "-3.5%"}, {"-\u06F1\u06F2", "-"}}
        << "Balances\n\nAmount\tRate\n-1,250.50\t+98 21 5555\n-12 USD\t-3.5%\n-\u06F1\u06F2\t-\n";
}

void TestDebtorsNavigation::sharesATabSeparatedTable()
{
    QFETCH(QStringList, headers);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, expected);
    // The plugins live as long as the app, so calls from earlier rows have to be dropped before
    // counting.
    app->plugins.shareSheet->calls.clear();
    app->plugins.shareSheet->answer = ShareSheetPlugin::ShareStatus::Success;

    // Taken before the share so that, with the clock read again afterwards, it brackets the time
    // in the file name.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    task_wait::waitFor(DebtorsScope::sharePrintTable(headers, rows, QStringLiteral("Balances")));

    QCOMPARE(app->plugins.shareSheet->calls.size(), 1);
    const QStringList paths = app->plugins.shareSheet->calls.first().paths;
    QCOMPARE(paths.size(), 1);
    const QFileInfo file(paths.first());
    // A private folder under the temporary location, not the shared one itself.
    QVERIFY(file.absolutePath().startsWith(QDir(app->plugins.folders->temporary).absolutePath() + "/"));
    QCOMPARE(file.dir().absolutePath() == QDir(app->plugins.folders->temporary).absolutePath(), false);
    QVERIFY(file.fileName().startsWith("debtors_"));
    QCOMPARE(file.suffix(), QStringLiteral("csv"));
    // Two shares in one millisecond get "debtors_<ms> (1).csv" rather than overwrite.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^debtors_(\\d+)( \\(\\d+\\))?\\.csv$")).match(file.fileName());
    QVERIFY2(match.hasMatch(), qPrintable(file.fileName()));
    // Group 1 holds only the digits, so a suffix such as " (1)" does not disturb the number.
    const qint64 stamp = match.captured(1).toLongLong();
    QVERIFY(stamp >= before && stamp <= QDateTime::currentMSecsSinceEpoch());
    // The file must still exist once the share has finished. It is opened without the Text flag,
    // so line ends are compared exactly as written.
    QFile read(file.filePath());
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(read.readAll()), expected);
    QCOMPARE(snacks->size(), 0);
}

// The two rows fail at different points. An unavailable share sheet is still called once, whereas
// without a temporary folder the share stops before reaching it, hence 0 calls.
void TestDebtorsNavigation::shareFailureShowsExportFailed_data()
{
    QTest::addColumn<bool>("noTemporaryFolder");
    QTest::addColumn<int>("shareCalls");
    QTest::newRow("share sheet unavailable") << false << 1;
    QTest::newRow("file cannot be written") << true << 0;
}

void TestDebtorsNavigation::shareFailureShowsExportFailed()
{
    QFETCH(bool, noTemporaryFolder);
    QFETCH(int, shareCalls);
    const QString temporary = app->plugins.folders->temporary;
    if (noTemporaryFolder)
        app->plugins.folders->temporary.clear();
    app->plugins.shareSheet->calls.clear();
    app->plugins.shareSheet->answer = ShareSheetPlugin::ShareStatus::Unavailable;

    // Ends normally: the failure is shown, not handed to the caller.
    task_wait::waitFor(DebtorsScope::sharePrintTable({"A"}, {{"1"}}, QStringLiteral("T")));
    // Restored before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave the shared plugins broken for later tests.
    app->plugins.folders->temporary = temporary;
    app->plugins.shareSheet->answer = ShareSheetPlugin::ShareStatus::Success;

    QCOMPARE(app->plugins.shareSheet->calls.size(), shareCalls);
    QTRY_COMPARE(snacks->size(), 1);
    QCOMPARE(snacks->first().at(0).toString(), QStringLiteral("Export failed"));
    QCOMPARE(snacks->first().at(1).value<SnackBarType>(), SnackBarType::error);
}

QTEST_MAIN(TestDebtorsNavigation)
#include "tst_debtors_navigation.moc"
