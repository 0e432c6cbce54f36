// The bank accounts list opened through the app's route table, driven
// through its widgets against the fake server.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"
#include "presentation/pages/banks/banks_list/banks_list_controller.h"
#include "presentation/pages/banks/banks_list/banks_list_page.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// The same string keys the served route, the request counts and the hold in newerReloadWins, so
// they all speak of one endpoint.
const QString kBanks = api(QStringLiteral("/banks"));

// The tests rely on this order and these ids. Row 0 has its own name, row 1 borrows "Alpha Bank"
// through localBankId 5, and row 2 ends up as a dash. The aid is the ledger account, and 0 in row
// 2 means there is none.
QJsonArray accounts()
{
    return QJsonArray{
        QJsonObject{{"id", 1}, {"aid", 54}, {"name", "Kabul Bank"}, {"accountNumber", "0042"}, {"currency", 2},
                    {"ranchName", "Ali"}},
        // Nameless: named after its institution.
        QJsonObject{{"id", 2}, {"aid", 55}, {"accountNumber", "xxIr12yy"}, {"currency", 4}, {"localBankId", 5},
                    {"ranchName", "Sara"}, {"accountStatus", 0}},
        // Nameless, and its institution has no name either.
        QJsonObject{{"id", 3}, {"aid", 0}, {"accountNumber", "7788"}, {"localBankId", 6}},
    };
}
} // namespace

// The tests share one TestApp and one root widget. Before a test, init() puts the fake server's
// answers back; the test then opens the list through the router, acts on its widgets, and compares
// what the page, the router and the server recorded.
class TstBanksList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listsTheAccountsWithTheirInstitution();
    void searchFilters_data();
    void searchFilters();
    void noMatchShowsTheCreateAction_data();
    void noMatchShowsTheCreateAction();
    void accountWithoutLedgerOpensOnlyItsForm();
    void balanceAndStatementOpenTheirPages();
    void backFromTheFormReloads();
    void failedLoadShowsTheMessageWithRetry();
    void newerReloadWins();

private:
    bool openList();
    BanksListPage *page() const;
    QStringList titles() const;
    void search(const QString &text);

    std::unique_ptr<TestApp> m_app;
    // A widget held by value needs the application object to exist first. QTEST_MAIN creates that
    // before it constructs this class.
    QWidget m_root;
};

void TstBanksList::initTestCase()
{
    // Set before the app is built, so that formatting through the default locale does not follow
    // the machine the test runs on.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(880, 800));
    // isVisible() is true only when the whole parent chain is shown, so the later checks on labels
    // and buttons need the root on screen.
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

// Teardown goes from the pages down: the router's pages first, then the registered controllers,
// and the app with its server last.
void TstBanksList::cleanupTestCase()
{
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Runs before each data row too, not just once per test function. The server is reset before its
// routes are set, or the reset would come after the answers the tests need. Clearing the
// permissions drops the level that noMatchShowsTheCreateAction leaves behind.
void TstBanksList::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    getIt.get<PermissionService>()->clear();
    FakeServer &server = m_app->server;
    // The ids match the currency fields in accounts(): currency 4 of the second row becomes the
    // chip "EUR".
    server.setRoute("GET", api(QStringLiteral("/currencies")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"symbol", "USD"}},
                                               QJsonObject{{"id", 4}, {"symbol", "EUR"}}}));
    server.setRoute("GET", api(QStringLiteral("/local-banks")),
                    FakeReply::json(QJsonArray{QJsonObject{{"id", 5}, {"name", "Alpha Bank"}},
                                               QJsonObject{{"id", 6}, {"name", ""}}}));
    server.setRoute("GET", kBanks, FakeReply::json(accounts()));
    // Answers the remaining paths with an empty list, so the form, balance and statement pages
    // that some tests open get a reply as well.
    server.setRoute("*", api(QStringLiteral("/*")), FakeReply::json(QJsonArray{}));
}

void TstBanksList::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    ControllerRegistry::instance().releaseAll();
    // Objects handed to deleteLater() wait for the event loop. Sending their delete events here
    // destroys them now, so they do not live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns false when the route is refused or the page does not settle in time. A failed load
// counts as settled, since only loading() and busy() are looked at, and
// failedLoadShowsTheMessageWithRetry depends on that. The page is tested first in the lambda
// because it may not be current yet.
bool TstBanksList::openList()
{
    if (!Router::instance().offAllNamed(BanksRoutes::banksPage))
        return false;
    return QTest::qWaitFor([this] { return page() && !page()->controller()->loading() && !page()->controller()->busy(); });
}

// Null while another route is on top, so a test that has navigated away waits for this to be set
// again before using the list.
BanksListPage *TstBanksList::page() const
{
    return qobject_cast<BanksListPage *>(Router::instance().currentPage());
}

// Reads the model rather than the view, so the result is the same whether the area shows cards or
// a table. The list must be the current page, because page() is not checked here.
QStringList TstBanksList::titles() const
{
    QStringList out;
    RecordCardsModel *cards = page()->listArea()->cards();
    for (int row = 0; row < cards->rowCount(); ++row)
        out << cards->card(row).title;
    return out;
}

// Typing over the selection replaces the old text. keyClicks() with an empty string would press
// nothing, so clearing the box takes a Delete on the selection.
void TstBanksList::search(const QString &text)
{
    QLineEdit *box = page()->searchField()->lineEdit();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

void TstBanksList::listsTheAccountsWithTheirInstitution()
{
    QVERIFY(openList());
    QCOMPARE(titles(), (QStringList{"Kabul Bank", "Alpha Bank", QStringLiteral("\u2014")}));
    RecordListArea *area = page()->listArea();
    QVERIFY(area->isShowingCards() || area->isShowingTable());
    const RecordCard second = area->cards()->card(1);
    // accountStatus 0 gives "Inactive", while the first row, which has no such field, counts as
    // "Active".
    QCOMPARE(second.chips.at(0).text, QStringLiteral("Inactive"));
    QCOMPARE(second.chips.at(1).text, QStringLiteral("EUR"));
    QCOMPARE(second.subtitle, QStringLiteral("Sara"));
    QCOMPARE(area->cards()->card(0).chips.at(0).text, QStringLiteral("Active"));
    // No owner: a dash.
    QCOMPARE(area->cards()->card(2).subtitle, QStringLiteral("\u2014"));
    QVERIFY(page()->addButton()->isVisibleTo(page()));
    QCOMPARE(page()->searchField()->lineEdit()->placeholderText(), QStringLiteral("Search by number or date range"));
}

void TstBanksList::searchFilters_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("institution name") << "alpha" << QStringList{"Alpha Bank"};
    // The query is trimmed and compared without case: " IR12 " matches the number "xxIr12yy".
    QTest::newRow("number with spaces, any case") << " IR12 " << QStringList{"Alpha Bank"};
    QTest::newRow("owner") << "ALI" << QStringList{"Kabul Bank"};
    QTest::newRow("a nameless account is found by no name") << "bank" << QStringList{"Kabul Bank", "Alpha Bank"};
    QTest::newRow("empty") << "" << QStringList{"Kabul Bank", "Alpha Bank", QStringLiteral("\u2014")};
}

void TstBanksList::searchFilters()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QVERIFY(openList());
    // Counted after the page has settled, so the check at the end sees only requests caused by the
    // search.
    const int loads = m_app->server.count("GET", kBanks);
    search(query);
    QTRY_COMPARE(titles(), found);
    // The controller keeps the text as typed, spaces included; trimming matters only for the
    // matching.
    QCOMPARE(page()->controller()->query(), query);
    // The filter is the client's own.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("GET", kBanks), loads);
}

void TstBanksList::noMatchShowsTheCreateAction_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    // Level 0 shows a working button, 1 a visible but disabled one, and 2 hides it.
    QTest::newRow("allowed") << 0 << true << true;
    QTest::newRow("dimmed") << 1 << true << false;
    QTest::newRow("hidden") << 2 << false << false;
}

void TstBanksList::noMatchShowsTheCreateAction()
{
    QFETCH(int, level);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    // Set after init() has cleared the service and before the page opens, so the page is built
    // with this level.
    getIt.get<PermissionService>()->permissions = QVariantMap{{"createBankAccount", QVariantMap{{"create", level}}}};
    QVERIFY(openList());
    search(QStringLiteral("nothing like it"));
    RecordListArea *area = page()->listArea();
    QTRY_VERIFY(area->emptyLabel()->isVisible());
    QVERIFY(area->errorLabel()->text().isEmpty() || !area->errorLabel()->isVisible());
    QCOMPARE(area->emptyLabel()->text(), QStringLiteral("No items found"));
    QPushButton *action = area->emptyActionButton();
    QCOMPARE(action->isVisible(), shown);
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(page()->addButton()->isVisibleTo(page()), shown);
    if (enabled) {
        QTest::mouseClick(action, Qt::LeftButton);
        QTRY_COMPARE(Router::instance().currentRoute(), BanksRoutes::createBank);
        // A new account opens the form with no arguments, whereas tapping a card passes its
        // bankId.
        QVERIFY(RouteArgs(Router::instance().rawArguments()).isEmpty());
    }
}

// Uses row 2, whose aid is 0. Clicks where its two ledger buttons sit must neither open a page nor
// fall through to the card and open the form. A click on the card itself still does, with the
// row's id 3.
void TstBanksList::accountWithoutLedgerOpensOnlyItsForm()
{
    QVERIFY(openList());
    RecordListArea *area = page()->listArea();
    QListView *view = area->view();
    for (const QString &button : {QStringLiteral("balance"), QStringLiteral("statement")}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, area->buttonRect(2, button).center());
        QCOMPARE(Router::instance().currentRoute(), BanksRoutes::banksPage);
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, area->cardRect(2).center());
    QTRY_COMPARE(Router::instance().currentRoute(), BanksRoutes::createBank);
    QCOMPARE(Router::instance().arguments(), (QVariantMap{{"bankId", 3}}));
}

void TstBanksList::balanceAndStatementOpenTheirPages()
{
    QVERIFY(openList());
    RecordListArea *area = page()->listArea();
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->buttonRect(0, QStringLiteral("balance")).center());
    QTRY_COMPARE(Router::instance().currentRoute(), DebtorsRoutes::accountBalance);
    // The account passed on is the aid 54, not the row's id 1.
    QCOMPARE(Router::instance().arguments(), (QVariantMap{{"accountId", 54}, {"accountName", "Kabul Bank"}}));
    Router::instance().back();
    QTRY_VERIFY(page());
    // The area is fetched again from the current page instead of trusting the pointer taken before
    // navigating.
    area = page()->listArea();
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {},
                      area->buttonRect(1, QStringLiteral("statement")).center());
    QTRY_COMPARE(Router::instance().currentRoute(), StatementRoutes::accountStatement);
    QCOMPARE(Router::instance().arguments().value("accountId").toLongLong(), 55);
    // The name passed is the resolved title, as this row has no name of its own.
    QCOMPARE(Router::instance().arguments().value("accountName").toString(), QStringLiteral("Alpha Bank"));
}

void TstBanksList::backFromTheFormReloads()
{
    QVERIFY(openList());
    search(QStringLiteral("kabul"));
    QTRY_COMPARE(titles(), QStringList{"Kabul Bank"});
    const int loads = m_app->server.count("GET", kBanks);
    QTest::mouseClick(page()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<BankAccountFormPage *>(Router::instance().currentPage()));
    QJsonArray more = accounts();
    more.append(QJsonObject{{"id", 8}, {"aid", 60}, {"name", "Kabul Two"}, {"accountNumber", "9"}});
    // The answer changes while the form is on top, so "Kabul Two" can reach the list only through
    // a new request.
    m_app->server.setRoute("GET", kBanks, FakeReply::json(more));
    Router::instance().back();
    QTRY_COMPARE(m_app->server.count("GET", kBanks), loads + 1);
    // The search survives the reload and applies to the new rows.
    QTRY_COMPARE(titles(), (QStringList{"Kabul Bank", "Kabul Two"}));
    QCOMPARE(page()->searchField()->lineEdit()->text(), QStringLiteral("kabul"));
}

void TstBanksList::failedLoadShowsTheMessageWithRetry()
{
    m_app->server.setRoute("GET", kBanks, FakeReply::json(QJsonObject{{"message", "Banks are closed"}}, 500));
    QVERIFY(openList());
    RecordListArea *area = page()->listArea();
    QTRY_VERIFY(area->errorLabel()->isVisible());
    QCOMPARE(area->errorLabel()->text(), QStringLiteral("Banks are closed"));
    QVERIFY(page()->searchField()->isVisible());
    // The good answer must be in place before Retry is pressed, or the second load would fail like
    // the first.
    m_app->server.setRoute("GET", kBanks, FakeReply::json(accounts()));
    QTest::mouseClick(area->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(titles().size(), 3);
    QTRY_VERIFY(area->isShowingCards() || area->isShowingTable());
}

// Two reloads overlap and the older one answers last. The first request takes "Old" from the queue
// and is held, the second takes "New" and gets through. When the held reply arrives afterwards,
// the list must still show "New".
void TstBanksList::newerReloadWins()
{
    QVERIFY(openList());
    BanksListController *c = page()->controller();
    FakeServer &server = m_app->server;
    server.enqueue("GET", kBanks, FakeReply::json(QJsonArray{QJsonObject{{"id", 1}, {"aid", 1}, {"name", "Old"}}}));
    server.enqueue("GET", kBanks, FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"aid", 2}, {"name", "New"}}}));
    FakeHold held = server.hold("GET", kBanks);
    // Created before the reloads so that both replies are counted: waitFor(kBanks) sees the newer
    // one, and the later call with 2 sees the held one too.
    ClientReplyWatch watch(TestApp::network());
    fireAndForget(c->refreshList());
    // The second reload starts only once the first is caught; otherwise the two could take each
    // other's queued answer.
    QTRY_COMPARE(held.caught(), 1);
    fireAndForget(c->refreshList());
    QVERIFY(watch.waitFor(kBanks));
    QTRY_COMPARE(titles(), QStringList{"New"});
    held.release();
    QVERIFY(watch.waitFor(kBanks, 2));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(titles(), QStringList{"New"});
}

QTEST_MAIN(TstBanksList)
#include "tst_banks_list.moc"
