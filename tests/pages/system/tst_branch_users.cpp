// The branch users page through its route, over the fake server: the grid
// of the current branch or of all, the assignment's checks and requests, the
// selection, the cards' texts and the latest grid winning.

#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/branch_users/branch_users_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Fixture text goes through the JSON parser, so the page meets the same value types a server would
// send. Text that does not parse yields an empty array and no error: a typo in a fixture shows up
// as missing rows.
QJsonArray rows(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}

// The ids come as a number, as a numeric string and as text that is no number, and one name stands
// under "title". Three of the four rows stay usable: 1, 3 and 4.
const QByteArray kBranches = R"([{"id":1,"name":"Main"},{"id":"3","name":"Third"},{"id":"x","name":"Broken"},{"id":4,"title":"Fourth"}])";
// The cases count on these positions. Row 0 is user 7 in branch 3, row 1 is user 8 in branch 1
// with its id and enabled flag as strings, and row 2 has no id. Adding or moving a row changes the
// card indexes and the expected "Count: 3".
const QByteArray kUsers = R"([
  {"id":7,"brid":3,"enabled":true,"full_name":"Reza Karimi","loginname":"reza","lastAccess":"2024-03-05T14:20:11.5","group":"Tellers"},
  {"id":"8","brid":1,"enabled":"0","name":"Mina","lastAccess":"2024-03-05"},
  {"brid":3,"fullName":"No id","lastAccess":""}
])";
// Filtered and unfiltered grids share this path, so a count on it takes in both. Only the "brid"
// query item tells them apart.
const QString kGrid = api("/users/grid");
} // namespace

class TstBranchUsers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstGridIsTheCurrentBranch();
    void cardsShowTheUsersLines();
    void emptyGridSaysSo();
    void checksBeforeSending_data();
    void checksBeforeSending();
    void assignSendsTheUser();
    void declinedUnassignSendsNothing();
    void confirmedUnassignReturnsTheUser();
    void goneSelectionAsksForAUser();
    void lastFilterWins();
    void refusedWriteShowsForbidden();
    void userFormOpensAndItsCloseReloads();

private:
    // Gives null when the page is not ready; each case checks that before it goes on.
    BranchUsersPage *open();
    QStringList snacks() const;
    int rowOf(BranchUsersPage *page, const QString &title) const;

    // Lives through all the cases; init() resets its server and signs in again, so no route or
    // recorded request passes from one case to the next.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew for each case, so a message shown by an earlier case cannot satisfy a later check.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstBranchUsers::initTestCase()
{
    // The expected messages are English literals, so the locale is fixed before the app is built.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

// The server is reset before the routes are set, otherwise the reset would take them away. A case
// that needs another answer replaces the route before it calls open(), since the page loads its
// grid on opening.
void TstBranchUsers::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // Clearing also removes the permission map that refusedWriteShowsForbidden() leaves behind.
    // The calendar setting comes after it, so that the dates are formatted alike in each case.
    getIt.get<PermissionService>()->clear();
    getIt.get<PermissionService>()->settings.calendarType = 1;
    m_app->server.setRoute("GET", api("/branches/list"), FakeReply::json(rows(kBranches)));
    // Branch 3 is the current one, so the first grid is expected with brid=3. The fake grid does
    // not filter: user 8 of branch 1 is in the answer too.
    m_app->server.setRoute("GET", api("/branches/current"), FakeReply::json(QJsonObject{{"id", 3}}));
    m_app->server.setRoute("GET", kGrid, FakeReply::json(rows(kUsers)));
    m_app->server.setRoute("PATCH", api("/branches/4/users"), FakeReply::json(QJsonObject{}));
    m_app->server.setRoute("DELETE", api("/branches/3/users/7"), FakeReply::json(QJsonObject{}));
}

void TstBranchUsers::cleanup()
{
    // A reload or a write the case left running ends first: torn down under
    // it, the task awaiting its answer would never end.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // Sheets close before the router drops the page they were opened from. The posted deletions
    // are then carried out here, so that no old page lives on into the next init().
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstBranchUsers::cleanupTestCase()
{
    // The controllers go while the test app still exists; the app is destroyed last.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// QVERIFY returns without a value, so it cannot stand in a function that returns a pointer. A
// refused route, a page of another type and a load that does not end in time all give null
// instead, and the caller verifies it.
BranchUsersPage *TstBranchUsers::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::branchUsers))
        return nullptr;
    auto *page = qobject_cast<BranchUsersPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// The first argument of each shown signal is the message. Returning the whole list lets a case
// look for its text whatever else was shown before or after.
QStringList TstBranchUsers::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

int TstBranchUsers::rowOf(BranchUsersPage *page, const QString &title) const
{
    RecordCardsModel *cards = page->usersList()->cards();
    for (int row = 0; row < cards->rowCount(); ++row) {
        if (cards->card(row).title == title)
            return row;
    }
    return -1;
}

// Follows the filter through three loads: brid=3 from the current branch, no query after clearing,
// and brid=3 again after a refresh. The counts 1, 2 and 3 also show that each step loads the grid
// just once.
void TstBranchUsers::firstGridIsTheCurrentBranch()
{
    BranchUsersPage *page = open();
    QVERIFY(page);
    QList<RecordedRequest> grids = m_app->server.requests("GET", kGrid);
    QCOMPARE(grids.size(), 1);
    QCOMPARE(grids.first().query.queryItemValue("brid"), QStringLiteral("3"));
    QCOMPARE(page->filterSelect()->valueLabel()->text(), QStringLiteral("Third"));
    // The pickers leave out the branch whose id does not read.
    QCOMPARE(page->filterSelect()->itemLabels(), (QStringList{"Main", "Third", "Fourth"}));

    QTest::mouseClick(page->clearFilterButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", kGrid), 2);
    // All branches are asked for by leaving the query out, not by sending an empty or zero "brid".
    QVERIFY(m_app->server.requests("GET", kGrid).last().query.isEmpty());
    QVERIFY(!page->controller()->filterBranchId());

    // The refresh action puts the current branch back.
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", kGrid), 3);
    QCOMPARE(m_app->server.requests("GET", kGrid).last().query.queryItemValue("brid"), QStringLiteral("3"));
}

void TstBranchUsers::cardsShowTheUsersLines()
{
    BranchUsersPage *page = open();
    QVERIFY(page);
    RecordCardsModel *cards = page->usersList()->cards();
    QTRY_COMPARE(cards->rowCount(), 3);
    const RecordCard reza = cards->card(0);
    QCOMPARE(reza.title, QStringLiteral("Reza Karimi"));
    QCOMPARE(reza.chips.first().text, QStringLiteral("Yes"));
    QCOMPARE(reza.lines.at(0).value, QStringLiteral("reza"));
    // The date part goes through the calendar preference and the time is cut to whole seconds:
    // "14:20:11.5" becomes " 14:20:11".
    QCOMPARE(reza.lines.at(2).value,
             CalendarPrefs::displayApiDate(QStringLiteral("2024-03-05")) + QStringLiteral(" 14:20:11"));
    QCOMPARE(reza.lines.at(3).value, QStringLiteral("Tellers"));
    // The fixture has no value for this line, and the card shows a dash rather than a blank.
    QCOMPARE(reza.lines.at(4).value, QStringLiteral("\u2014"));
    const RecordCard mina = cards->card(1);
    // The string "0" has to read as false; a plain test for non-empty text would give "Yes".
    QCOMPARE(mina.chips.first().text, QStringLiteral("No"));
    // A date without a time stands alone, with no made-up midnight after it.
    QCOMPARE(mina.lines.at(2).value, CalendarPrefs::displayApiDate(QStringLiteral("2024-03-05")));
    // A row without a readable id: no selection, no working icons.
    const RecordCard none = cards->card(2);
    QCOMPARE(none.lines.at(2).value, QStringLiteral("\u2014"));
    QVERIFY(!none.tappable);
    QCOMPARE(none.buttons.size(), 2);
    QVERIFY(!none.buttons.at(0).enabled && !none.buttons.at(1).enabled);
    QVERIFY(reza.buttons.at(0).enabled);
    // The signal is emitted directly because the card itself is not tappable. The selection must
    // stay empty even if a tap on that row gets through.
    emit page->usersList()->rowTapped(2);
    QVERIFY(!page->controller()->selectedUserId());
    emit page->usersList()->rowTapped(0);
    QCOMPARE(page->controller()->selectedUserId(), std::optional<qint64>(7));
    QTRY_VERIFY(cards->card(0).selected);
    // The row without an id cannot be selected but is still counted.
    QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 3"));
}

void TstBranchUsers::emptyGridSaysSo()
{
    m_app->server.setRoute("GET", kGrid, FakeReply::json(QJsonArray{}));
    BranchUsersPage *page = open();
    QVERIFY(page);
    QTRY_VERIFY(page->usersList()->emptyLabel()->isVisible());
    QCOMPARE(page->usersList()->emptyLabel()->text(), QStringLiteral("No records found"));
    QCOMPARE(page->countLabel()->text(), QStringLiteral("Count: 0"));
}

// A 0 in "user" or "target" means that nothing is chosen, and the test then skips that call.
// Branch ids come from the grid: user 7 is in 3, so target 3 is refused, and user 8 is in 1, the
// main branch, so there is nothing to unassign.
void TstBranchUsers::checksBeforeSending_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("assign");
    QTest::addColumn<QString>("message");
    QTest::newRow("assign without a user") << 0 << 4 << true << "Please select a user";
    QTest::newRow("assign without a target") << 7 << 0 << true << "Please choose a target branch";
    QTest::newRow("assign to the user's branch") << 7 << 3 << true << "User is already assigned to this branch";
    QTest::newRow("unassign without a user") << 0 << 0 << false << "Please select a user";
    QTest::newRow("unassign in the main branch") << 8 << 0 << false << "User is already in the main branch";
}

void TstBranchUsers::checksBeforeSending()
{
    QFETCH(int, user);
    QFETCH(int, target);
    QFETCH(bool, assign);
    QFETCH(QString, message);
    BranchUsersPage *page = open();
    QVERIFY(page);
    if (user)
        page->controller()->selectUser(user);
    if (target)
        page->controller()->setTargetBranch(target);
    // Opening the page has already sent requests. Dropping them here lets the last check demand
    // zero requests of any kind, a grid reload included.
    m_app->server.clearRequests();
    QTest::mouseClick(assign ? page->assignButton()->button() : page->unassignButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(message));
    // No question was asked, nothing sent.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.requests().size(), 0);
}

void TstBranchUsers::assignSendsTheUser()
{
    BranchUsersPage *page = open();
    QVERIFY(page);
    page->controller()->selectUser(7);
    QVERIFY(sheet_test::choose(page->targetSelect(), QStringLiteral("Fourth")));
    QCOMPARE(page->controller()->targetBranchId(), std::optional<qint64>(4));
    // The reload is checked against this baseline, so the loads made on opening do not matter.
    const int grids = m_app->server.count("GET", kGrid);
    // With the answer held back, the busy state of the button can be seen; otherwise the write
    // could end before the check.
    FakeHold hold = m_app->server.hold("PATCH", api("/branches/4/users"));
    QTest::mouseClick(page->assignButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(hold.caught(), 1);
    QVERIFY(page->assignButton()->isBusy());
    hold.release();
    QTRY_VERIFY(snacks().contains(QStringLiteral("Users assigned to branch")));
    // The user goes as a list, even when there is just one: {"userIds":[7]}. The branch is in the
    // path.
    QCOMPARE(m_app->server.requests("PATCH", api("/branches/4/users")).last().json().toObject(),
             (QJsonObject{{"userIds", QJsonArray{7}}}));
    QTRY_COMPARE(m_app->server.count("GET", kGrid), grids + 1);
    QTRY_VERIFY(!page->controller()->busy());
    // The target outlives the write and the reload, so the next user can be sent to the same
    // branch.
    QCOMPARE(page->controller()->targetBranchId(), std::optional<qint64>(4));
}

void TstBranchUsers::declinedUnassignSendsNothing()
{
    BranchUsersPage *page = open();
    QVERIFY(page);
    page->controller()->selectUser(7);
    // The answer is arranged before the click that opens the question. The shared flag turns true
    // once it has been given.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    QTest::mouseClick(page->unassignButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    // Counting waits until the controller is idle, so that a DELETE sent in spite of the refusal
    // would have been recorded.
    QTRY_VERIFY(!page->controller()->busy());
    QCOMPARE(m_app->server.count("DELETE", api("/branches/3/users/7")), 0);
}

void TstBranchUsers::confirmedUnassignReturnsTheUser()
{
    BranchUsersPage *page = open();
    QVERIFY(page);
    page->controller()->selectUser(7);
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->unassignButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Information updated")));
    // No target is chosen here. Both ids in the path come from the selected row: its own branch 3
    // and user 7.
    QCOMPARE(m_app->server.count("DELETE", api("/branches/3/users/7")), 1);
}

void TstBranchUsers::goneSelectionAsksForAUser()
{
    BranchUsersPage *page = open();
    QVERIFY(page);
    emit page->usersList()->rowTapped(0);
    QCOMPARE(page->controller()->selectedUserId(), std::optional<qint64>(7));
    // The new grid holds only user 8, so the selected user 7 is no longer among the rows and the
    // refresh has to drop the selection.
    m_app->server.setRoute("GET", kGrid, FakeReply::json(rows(R"([{"id":8,"brid":1,"name":"Mina"}])")));
    TestApp::run(page->controller()->refresh());
    QVERIFY(!page->controller()->selectedUserId());
    QTest::mouseClick(page->editUserButton(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Please select a user")));
    QCOMPARE(Router::instance().currentRoute(), SystemRoutes::branchUsers);
}

void TstBranchUsers::lastFilterWins()
{
    BranchUsersPage *page = open();
    QVERIFY(page);
    // Starting from all branches makes the choice of "Third" a real change that sends a request.
    // The wait after it lets the hold catch that request and no earlier one.
    QTest::mouseClick(page->clearFilterButton(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("GET", kGrid), 2);
    QTRY_VERIFY(!TestApp::requestsInFlight());
    FakeHold third = m_app->server.hold("GET", kGrid);
    QVERIFY(sheet_test::choose(page->filterSelect(), QStringLiteral("Third")));
    QTRY_COMPARE(third.caught(), 1);
    QCOMPARE(m_app->server.requests("GET", kGrid).last().query.queryItemValue("brid"), QStringLiteral("3"));
    m_app->server.setRoute("GET", kGrid, FakeReply::json(rows(R"([{"id":8,"brid":1,"name":"Everyone"}])")));
    QTest::mouseClick(page->clearFilterButton(), Qt::LeftButton);
    // A single row can only come from the newer, unfiltered load, since kUsers has three. It
    // arrives while the branch's request is still held.
    QTRY_COMPARE(page->controller()->users().size(), 1);
    // The branch's answer comes last and is dropped.
    third.release();
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // Anything still queued from the late answer is handled before the checks, so a wrong
    // overwrite would show.
    QCoreApplication::processEvents();
    QCOMPARE(page->controller()->users().size(), 1);
    QCOMPARE(page->usersList()->cards()->card(0).title, QStringLiteral("Everyone"));
    QVERIFY(!page->controller()->filterBranchId());
}

void TstBranchUsers::refusedWriteShowsForbidden()
{
    // The "menu" level decides here: 2 refuses the write although "update" is 1, and nothing
    // reaches the server. With 0 below, the same call goes through, and the user and target chosen
    // before are still in place.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"branchUsers", QVariantMap{{"update", 1}, {"menu", 2}}}};
    BranchUsersPage *page = open();
    QVERIFY(page);
    page->controller()->selectUser(7);
    page->controller()->setTargetBranch(4);
    TestApp::run(page->controller()->assignSelected());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QCOMPARE(m_app->server.count("PATCH", api("/branches/4/users")), 0);
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"branchUsers", QVariantMap{{"update", 1}, {"menu", 0}}}};
    TestApp::run(page->controller()->assignSelected());
    QCOMPARE(m_app->server.count("PATCH", api("/branches/4/users")), 1);
}

void TstBranchUsers::userFormOpensAndItsCloseReloads()
{
    m_app->server.setRoute("GET", api("/users/7/full"), FakeReply::json(QJsonObject{{"id", 7}, {"fullName", "Reza Karimi"}}));
    BranchUsersPage *page = open();
    QVERIFY(page);
    Router &router = Router::instance();
    // New user: the form without a user.
    QTest::mouseClick(page->newUserButton(), Qt::LeftButton);
    QTRY_COMPARE(router.currentRoute(), SystemRoutes::userForm);
    QVERIFY(router.arguments().isEmpty());
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // Taken once the requests have settled, so that the two returns from the form must give
    // exactly grids + 1 and grids + 2.
    const int grids = m_app->server.count("GET", kGrid);
    QVERIFY(router.back());
    QCOMPARE(router.currentRoute(), SystemRoutes::branchUsers);
    QTRY_COMPARE(m_app->server.count("GET", kGrid), grids + 1);
    // The tap needs the reloaded rows, so the load has to end first.
    QTRY_VERIFY(!page->controller()->loading());
    // The selected user: the form opens on that user.
    emit page->usersList()->rowTapped(0);
    QTest::mouseClick(page->editUserButton(), Qt::LeftButton);
    QTRY_COMPARE(router.currentRoute(), SystemRoutes::userForm);
    QCOMPARE(router.arguments(), (QVariantMap{{"userId", 7}}));
    QTRY_COMPARE(m_app->server.count("GET", api("/users/7/full")), 1);
    QTRY_VERIFY(!TestApp::requestsInFlight());
    QVERIFY(router.back());
    QTRY_COMPARE(m_app->server.count("GET", kGrid), grids + 2);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstBranchUsers)
#include "tst_branch_users.moc"
