// The linked accounts page through its route, over the fake server: the
// group cards and their search, the editor sheet for new and existing groups,
// deletion and a failed list.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/pages/accounts/common/account_users_multi_select.h"
#include "presentation/pages/accounts/common/account_users_picker_sheet.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_page.h"
#include "presentation/pages/accounts/linked_accounts/linked_group_sheet.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_picker_box.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// The list and the create request share this path; PUT and DELETE add the group's id, as in
// "/120".
const QString kGroupsPath = QStringLiteral("/api/v1/linked-accounts");

// Numbers members from 1: membersOf(2) gives ids 101 and 102 with "N-1", "Member 1" and "N-2",
// "Member 2".
QJsonArray membersOf(int count)
{
    QJsonArray members;
    for (int i = 1; i <= count; ++i)
        members.append(QJsonObject{{"aId", 100 + i}, {"accountNumber", QStringLiteral("N-%1").arg(i)},
                                   {"detailName", QStringLiteral("Member %1").arg(i)}});
    return members;
}

// Tests address these groups by position, so their order matters. Row 0 has more members than a
// card shows, row 1 has exactly as many, row 2 has no id, and row 3 has member ids under different
// keys and types. The 12 in id 12, in "Shop 12b" and in id 120 serves the search test.
QJsonArray groups()
{
    return QJsonArray{
        QJsonObject{{"id", 12}, {"name", "Karimi family"}, {"accounts", membersOf(6)}},
        QJsonObject{{"id", 3}, {"name", "Shop 12b"}, {"accounts", membersOf(4)}},
        QJsonObject{{"name", "Unsaved"}, {"accounts", QJsonArray{}}},
        QJsonObject{{"id", 120}, {"name", "Other"},
                    {"accounts", QJsonArray{QJsonObject{{"aid", "17"}}, QJsonObject{{"aId", 0}, {"aid", 5}},
                                            QJsonObject{{"id", 9.0}}}}},
    };
}
} // namespace

// Every test starts from the four groups and three accounts set in init(). Most go through open(),
// then act on the list or on the editor sheet, and finally compare the recorded requests. The
// failed-list test replaces the groups route and navigates by itself.
class TstLinkedAccounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void cardsShowTheFirstFourMembers();
    void searchMatchesNamesAndIds();
    void groupWithoutIdCannotBeDeleted();
    void createSendsNameAndMembers();
    void editReadsTheMembersAndPuts();
    void blankNameSendsNothing();
    void deleteAfterConfirming();
    void failedListShowsRetry();

private:
    LinkedAccountsPage *open();
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstLinkedAccounts::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(880, 800));
    m_root.show();
    // Installed before any init() runs, because each init() connects its spy to
    // SnackBarHost::instance().
    Utils::installSnackBarHost(&m_root);
}

void TstLinkedAccounts::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    getIt.get<PermissionService>()->clear();
    m_app->server.setRoute("GET", kGroupsPath, FakeReply::json(groups()));
    // The accounts cover three ways to label a row in the picker: number and name, name alone, and
    // id alone. open() waits for exactly three, so adding one here means changing it there.
    m_app->server.setRoute("GET", QStringLiteral("/api/v1/ac-tables"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 17}, {"accountNo", "N-17"}, {"name", "Ali"}},
                                                      QJsonObject{{"id", 9}, {"name", "Reza"}},
                                                      QJsonObject{{"id", 4}}}));
}

void TstLinkedAccounts::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    // Carries out pending deleteLater() calls now, so that no closed page or sheet lives on into
    // the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstLinkedAccounts::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Waits for the groups to stop loading and also for the three accounts, since the member picker
// needs them. Returns null on a refused route, a page of another type or a timeout, so callers
// check the pointer.
LinkedAccountsPage *TstLinkedAccounts::open()
{
    if (!Router::instance().offAllNamed(AccountsRoutes::linkedAccounts))
        return nullptr;
    auto *page = qobject_cast<LinkedAccountsPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] {
            return !page->controller()->loading() && page->controller()->accounts().size() == 3;
        }))
        return nullptr;
    return page;
}

QStringList TstLinkedAccounts::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

// A card lists at most four members and sums up the rest in one more line: six members give four
// lines plus "+2", five in all, while four members give just four. A group without an id shows a
// bare "#".
void TstLinkedAccounts::cardsShowTheFirstFourMembers()
{
    LinkedAccountsPage *page = open();
    QVERIFY(page);
    RecordListArea *area = page->listArea();
    QTRY_COMPARE(area->cards()->rowCount(), 4);
    const RecordCard six = area->cards()->card(0);
    QCOMPARE(six.title, QStringLiteral("Karimi family"));
    QCOMPARE(six.subtitle, QStringLiteral("Count: 6 · #12"));
    QCOMPARE(six.lines.size(), 5);
    QCOMPARE(six.lines.at(0).label, QStringLiteral("N-1"));
    QCOMPARE(six.lines.at(0).value, QStringLiteral("Member 1"));
    QCOMPARE(six.lines.at(4).label, QStringLiteral("+2"));
    QCOMPARE(area->cards()->card(1).lines.size(), 4);
    QCOMPARE(area->cards()->card(2).subtitle, QStringLiteral("Count: 0 · #"));
    QVERIFY(page->countChip()->isVisible());
    QCOMPARE(page->countChip()->text(), QStringLiteral("4 records"));
}

// The typed " 12 " is trimmed to "12" and matched as part of the name or the id. It finds id 12,
// "Shop 12b" (id 3) by its name, and id 120; "Unsaved" has neither and drops out.
void TstLinkedAccounts::searchMatchesNamesAndIds()
{
    LinkedAccountsPage *page = open();
    QVERIFY(page);
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral(" 12 "));
    QCOMPARE(page->controller()->query(), QStringLiteral("12"));
    RecordListArea *area = page->listArea();
    QTRY_COMPARE(area->cards()->rowCount(), 3);
    QCOMPARE(area->rowAt(0).value("id").toLongLong(), 12);
    QCOMPARE(area->rowAt(1).value("id").toLongLong(), 3);
    QCOMPARE(area->rowAt(2).value("id").toLongLong(), 120);
    QCOMPARE(page->countChip()->text(), QStringLiteral("3 records"));
    // Without clearing, the next keys would be added to the earlier text.
    page->searchField()->lineEdit()->clear();
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("zzz"));
    QTRY_VERIFY(area->emptyLabel()->isVisible());
    QCOMPARE(area->emptyLabel()->text(), QStringLiteral("No linked account groups"));
    QVERIFY(!page->countChip()->isVisible());
}

void TstLinkedAccounts::groupWithoutIdCannotBeDeleted()
{
    LinkedAccountsPage *page = open();
    QVERIFY(page);
    // Row 2 is the "Unsaved" group, the one without an id. The controller must stop before asking
    // for confirmation.
    TestApp::run(page->controller()->deleteGroup(page->listArea()->rowAt(2)));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QVERIFY(m_app->requestBarrier());
    // With no id there is no exact path to count, so every recorded request is checked for its
    // method.
    for (const RecordedRequest &request : m_app->server.requests())
        QVERIFY(request.method != "DELETE");
}

void TstLinkedAccounts::createSendsNameAndMembers()
{
    FakeServer &server = m_app->server;
    server.setRoute("POST", kGroupsPath, FakeReply::json(QJsonObject{{"id", 13}}));
    LinkedAccountsPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<LinkedGroupSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Add linked group"));
    QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral(" Partners "));
    QTest::mouseClick(sheet->membersSelect()->box(), Qt::LeftButton);
    auto *picker = sheet_test::waitFor<AccountUsersPickerSheet>();
    QVERIFY(picker);
    QStringList names;
    for (const AccountBoxUser &item : picker->shown())
        names << item.name;
    // The labels fall back step by step: number and name together, the name alone when there is no
    // number, and "#" with the id when there is neither.
    QCOMPARE(names, (QStringList{"N-17 · Ali", "Reza", "#4"}));
    // Reza (id 9) is tapped before Ali (id 17). The chips still follow the order of the list, Ali
    // first, while the request keeps the order of tapping, [9, 17].
    sheet_test::tapRow(picker->listArea(), 1);
    sheet_test::tapRow(picker->listArea(), 0);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet->membersSelect()->chipTexts(), (QStringList{"N-17 · Ali", "Reza"}));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", kGroupsPath), 1);
    QCOMPARE(server.requests("POST", kGroupsPath).last().json(),
             QJsonValue(QJsonObject{{"name", "Partners"}, {"accountIds", QJsonArray{9, 17}}}));
    QTRY_VERIFY(!sheet_test::isOpen<LinkedGroupSheet>());
    // One GET came from opening the page, and the second is the reload after the save.
    QTRY_COMPARE(server.count("GET", kGroupsPath), 2);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account created")));
    // The controller outlives the sheet, so its name and members must be emptied or they would
    // turn up in the next new group.
    QCOMPARE(page->controller()->nameCtrl()->text(), QString());
    QVERIFY(page->controller()->accountIds().isEmpty());
}

// Saves the same sheet twice: the first PUT fails with a 500, then the route is set to succeed and
// the second must send the input unchanged.
void TstLinkedAccounts::editReadsTheMembersAndPuts()
{
    FakeServer &server = m_app->server;
    server.setRoute("PUT", kGroupsPath + QStringLiteral("/120"), FakeReply::json(QJsonObject{{"message", "Busy"}}, 500));
    LinkedAccountsPage *page = open();
    QVERIFY(page);
    sheet_test::tapRow(page->listArea(), 3);
    auto *sheet = sheet_test::waitFor<LinkedGroupSheet>();
    QVERIFY(sheet);
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Edit linked group"));
    QCOMPARE(page->controller()->editingId(), std::optional<qint64>(120));
    // "aid" as text is read; "aId" 0 leaves the member out, whatever its "aid".
    QCOMPARE(page->controller()->accountIds(), (QList<qint64>{17, 9}));
    QCOMPARE(sheet->nameField()->lineEdit()->text(), QStringLiteral("Other"));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Busy")));
    // A failed save keeps the sheet and its input.
    QVERIFY(sheet_test::isOpen<LinkedGroupSheet>());
    QCOMPARE(page->controller()->editingId(), std::optional<qint64>(120));
    server.setRoute("PUT", kGroupsPath + QStringLiteral("/120"), FakeReply::json(QJsonObject{}));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(!sheet_test::isOpen<LinkedGroupSheet>());
    // The ids go out as numbers in the order they were read, although one came as the text "17"
    // and the other as 9.0. The member left out on reading is not sent either.
    QCOMPARE(server.requests("PUT", kGroupsPath + QStringLiteral("/120")).last().json(),
             QJsonValue(QJsonObject{{"name", "Other"}, {"accountIds", QJsonArray{17, 9}}}));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account updated")));
}

// Three spaces count as no name. The sheet stays open so that the user can correct it.
void TstLinkedAccounts::blankNameSendsNothing()
{
    LinkedAccountsPage *page = open();
    QVERIFY(page);
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    auto *sheet = sheet_test::waitFor<LinkedGroupSheet>();
    QVERIFY(sheet);
    QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("   "));
    QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(snacks().contains(QStringLiteral("This field is required")));
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("POST", kGroupsPath), 0);
    QVERIFY(sheet_test::isOpen<LinkedGroupSheet>());
}

void TstLinkedAccounts::deleteAfterConfirming()
{
    FakeServer &server = m_app->server;
    server.setRoute("DELETE", kGroupsPath + QStringLiteral("/3"), FakeReply::json(QJsonObject{}));
    LinkedAccountsPage *page = open();
    QVERIFY(page);
    // open() does not look at the rows themselves, so the test waits for them before addressing
    // one by index.
    QTRY_COMPARE(page->listArea()->cards()->rowCount(), 4);
    const std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    // Triggers the row's delete button by name through the meta-object. Row 1 is the group with id
    // 3, which gives the DELETE path. A renamed "rowButton" would still compile and show up only
    // as a DELETE that never arrives.
    QMetaObject::invokeMethod(page->listArea(), "rowButton", Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("delete")));
    QTRY_COMPARE(server.count("DELETE", kGroupsPath + QStringLiteral("/3")), 1);
    QVERIFY(*answered);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Account deleted")));
    QTRY_COMPARE(server.count("GET", kGroupsPath), 2);
}

// The message of the 500 answer takes the place of the list and the search field is hidden. Once
// the route is replaced, Retry must bring all four groups back.
void TstLinkedAccounts::failedListShowsRetry()
{
    FakeServer &server = m_app->server;
    server.setRoute("GET", kGroupsPath, FakeReply::json(QJsonObject{{"message", "Down"}}, 500));
    if (!Router::instance().offAllNamed(AccountsRoutes::linkedAccounts))
        QFAIL("route did not open");
    auto *page = qobject_cast<LinkedAccountsPage *>(Router::instance().currentPage());
    QVERIFY(page);
    QTRY_VERIFY(page->listArea()->errorLabel()->isVisible());
    QCOMPARE(page->listArea()->errorLabel()->text(), QStringLiteral("Down"));
    QVERIFY(!page->searchField()->isVisible());
    server.setRoute("GET", kGroupsPath, FakeReply::json(groups()));
    QTest::mouseClick(page->listArea()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(page->listArea()->cards()->rowCount(), 4);
    // Either layout is accepted here; the point is that rows are on show again and not the error.
    QVERIFY(page->listArea()->isShowingCards() || page->listArea()->isShowingTable());
}

QTEST_MAIN(TstLinkedAccounts)
#include "tst_linked_accounts.moc"
