// A user's permissions over the fake server: the catalogue built from the
// answer, the ticks and the overrides they make, save and reset.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/permission_catalogue_model.h"
#include "presentation/pages/system/common/permission_catalogue_view.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"
#include "presentation/pages/system/user_permissions/user_permissions_page.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
// Both the read and the write go to this path. The 7 in it has to match the userId that open()
// passes to the route, or the page would ask for a path the cases never set up.
const QString kPermissions = api("/users/7/permissions");

// fromGroup is what the group gives and effective is what the user ends up with. An override is
// the difference between them: true/false is a revoke, false/true is a grant, and equal flags are
// no override. The category name is derived from its number, so category 1 becomes "C1".
QJsonObject row(int id, const QString &name, int category, bool fromGroup, bool effective)
{
    return {{"id", id},          {"name", name},          {"categoryId", category}, {"categoryName", QStringLiteral("C%1").arg(category)},
            {"fromGroup", fromGroup}, {"effective", effective}};
}

// The group grants 4 and 5; the user holds them.
QJsonObject standardAnswer()
{
    // Categories appear in the order of their first row, so ids 4 and 5 sit under category row 0
    // and id 6 under category row 1. The two flags agree in every row, so a page opened on this
    // answer starts with no overrides.
    return {{"fullName", "Sara Karimi"},
            {"groupName", "Cashiers"},
            {"permissions", QJsonArray{row(4, "View vouchers", 1, true, true), row(5, "Delete vouchers", 1, true, true),
                                       row(6, "Backups", 2, false, false)}}};
}
} // namespace

// The cases drive the real page inside one shared root widget and judge it by its labels, its
// model and the requests the fake server recorded. The app and the root live for the whole run,
// while the server's routes, the sign-in and the snack bar spy are set up afresh before each case.
class TstUserPermissions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void bareListShowsDashes();
    void rowsWithoutCategoryAndRepeatedIds();
    void effectiveTextYesIsUnticked();
    void searchMatchingNothing();
    void titleOnlyRowIsShownNeverFound();
    void tickThenUntickStaysChanged();
    void grantAllWhereTheGroupGrantsAll();
    void saveSendsTheOverrides();
    void resetAsksThenSendsEmptyLists();
    void failedSaveKeepsTheTicks();
    void refusedWritesSendNothing();

private:
    // Gives null when the page could not be opened or did not finish loading, so callers check the
    // result before they use it.
    UserPermissionsPage *open(const QJsonValue &answer);
    // categoryRow is the position of the category in the tree, not its id: id 6 of category 2 is
    // reached with row 1.
    void tick(UserPermissionsPage *page, int categoryRow, qint64 id);
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    // A widget can be a plain member here because QTEST_MAIN creates the QApplication before it
    // creates the test object.
    QWidget m_root;
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstUserPermissions::initTestCase()
{
    // The cases compare English texts such as "User name:", so the default locale is fixed and not
    // taken from the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    // isVisible() is true only when a widget's ancestors are shown too, so the visibility checks
    // in the cases depend on this call.
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstUserPermissions::init()
{
    // The cases compare exact request counts, so they need a server that starts from nothing. The
    // reset must stay ahead of the setRoute call below.
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    // Replacing the spy destroys the one from the last case, so snacks() can't find a message that
    // an earlier case caused.
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // refusedWritesSendNothing puts its own map into this shared service. Clearing it here keeps
    // that map from blocking the writes of a case that runs afterwards.
    getIt.get<PermissionService>()->clear();
    // Writes succeed by default. failedSaveKeepsTheTicks sets this same route again to get an
    // error instead.
    m_app->server.setRoute("PUT", kPermissions, FakeReply::json(QJsonObject{}));
}

void TstUserPermissions::cleanup()
{
    // A reload the case left running ends first, so it is not counted in the
    // next case.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    // A failing check leaves its case at once, so a sheet may still be open when control gets
    // here.
    sheet_test::closeAll();
    Router::instance().clear();
    // Objects given to deleteLater() wait for an event loop to delete them. Sending those events
    // now ends them here and not in the middle of the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstUserPermissions::cleanupTestCase()
{
    // The controllers are released while the TestApp still exists; resetting it first would take
    // it away beneath them.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Failures come back as null because QVERIFY returns without a value and so can't be used in a
// function that returns a page. The null covers a refused navigation, a current page of another
// type and a load that outlasts the wait.
UserPermissionsPage *TstUserPermissions::open(const QJsonValue &answer)
{
    // The route is set before the navigation because opening the page starts the read. The answer
    // is any JSON value, so a case can pass a bare array as well as an object.
    m_app->server.setRoute("GET", kPermissions, FakeReply::json(answer));
    if (!Router::instance().offAllNamed(SystemRoutes::userPermissions, QVariantMap{{"userId", 7}}))
        return nullptr;
    auto *page = qobject_cast<UserPermissionsPage *>(Router::instance().currentPage());
    // The wait runs the event loop, which lets the answer arrive. It ends at once if loading() is
    // already false, so it relies on the load having begun by the time the navigation returns.
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

// Clicks the row's tick box in the view.
void TstUserPermissions::tick(UserPermissionsPage *page, int categoryRow, qint64 id)
{
    PermissionCatalogueView *view = page->catalogueView();
    const QModelIndex index = view->catalogue()->indexOf(categoryRow, id);
    // This check returns from tick() alone. The case is marked as failed, but its remaining lines
    // still run.
    QVERIFY(index.isValid());
    view->scrollTo(index);
    // Space acts on the view's current index, so the row is made current and the view focused
    // before the key is sent. The key flips the box, so a second call for the same row takes the
    // tick away again.
    view->setCurrentIndex(index);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
}

QStringList TstUserPermissions::snacks() const
{
    QStringList out;
    // The spy keeps one argument list per emission, and the first argument is the message text.
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstUserPermissions::bareListShowsDashes()
{
    // The answer is the array itself, with no object around it to carry fullName or groupName. The
    // labels fall back to a dash while the row is still read.
    UserPermissionsPage *page = open(QJsonArray{row(4, "View vouchers", 1, true, true)});
    QVERIFY(page);
    QCOMPARE(page->userNameLabel()->text(), QStringLiteral("User name: \u2014"));
    QCOMPARE(page->userGroupLabel()->text(), QStringLiteral("User group: \u2014"));
    QCOMPARE(page->controller()->catalogue()->rowCount(), 1);
}

void TstUserPermissions::rowsWithoutCategoryAndRepeatedIds()
{
    // The first two rows have no categoryId and land together in category 0, which takes its name
    // from the first of them, "Loose". The last two share category 5, where "First" wins over
    // "Second" in the same way. Four rows thus give two categories.
    QJsonObject first{{"id", 1}, {"name", "A"}, {"categoryName", "Loose"}, {"fromGroup", 0}, {"effective", 0}};
    QJsonObject second{{"id", 2}, {"name", "B"}, {"categoryName", "Ignored"}, {"fromGroup", 0}, {"effective", 0}};
    QJsonObject third = row(3, "C", 5, false, false);
    third.insert("categoryName", "First");
    QJsonObject fourth = row(1, "A again", 5, false, false);
    fourth.insert("categoryName", "Second");
    UserPermissionsPage *page = open(QJsonObject{{"permissions", QJsonArray{first, second, third, fourth}}});
    QVERIFY(page);
    const QList<PermissionCategory> categories = page->controller()->catalogue()->categories();
    QCOMPARE(categories.size(), 2);
    QCOMPARE(categories.at(0).id, 0);
    QCOMPARE(categories.at(0).name, QStringLiteral("Loose"));
    QCOMPARE(categories.at(0).rows.size(), 2);
    QCOMPARE(categories.at(1).name, QStringLiteral("First"));
    PermissionCatalogueModel *model = page->controller()->catalogue();
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Group: Loose"));
    // Id 1 stands in both categories: a tick reaches both.
    tick(page, 0, 1);
    QCOMPARE(model->indexOf(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->indexOf(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void TstUserPermissions::effectiveTextYesIsUnticked()
{
    // The flag arrives as text here. "1" counts as true and "yes" does not, so id 4 stays unticked
    // and id 5 is ticked. fromGroup is false in both rows, so the tick can't come from the group.
    QJsonObject yes = row(4, "View vouchers", 1, false, false);
    yes.insert("effective", "yes");
    QJsonObject one = row(5, "Delete vouchers", 1, false, false);
    one.insert("effective", "1");
    UserPermissionsPage *page = open(QJsonObject{{"permissions", QJsonArray{yes, one}}});
    QVERIFY(page);
    PermissionCatalogueModel *model = page->controller()->catalogue();
    QCOMPARE(model->indexOf(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model->indexOf(0, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void TstUserPermissions::searchMatchingNothing()
{
    QJsonObject answer = standardAnswer();
    QJsonArray rows = answer.value("permissions").toArray();
    // The group grants id 4 but the user lacks it, so the page opens with one revoke already in
    // place. toArray() gave a copy, which is why the changed array is inserted back into the
    // answer.
    rows.replace(0, row(4, "View vouchers", 1, true, false));
    answer.insert("permissions", rows);
    UserPermissionsPage *page = open(answer);
    QVERIFY(page);
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("zzz"));
    QVERIFY(page->noRecordsLabel()->isVisible());
    QVERIFY(!page->catalogueView()->isVisible());
    // The search narrows the catalogue but not the list of overrides: "View vouchers" doesn't
    // match "zzz", yet its revoke is still listed and counted.
    QCOMPARE(page->overridesList()->topLevelItemCount(), 1);
    QCOMPARE(page->overridesTitle()->text(), QStringLiteral("Added / removed permissions (1)"));
    QCOMPARE(page->overridesList()->topLevelItem(0)->text(1), AppLocalizations::of().sysUsRevoked());
}

void TstUserPermissions::titleOnlyRowIsShownNeverFound()
{
    // With no name key the row is shown by its title. The search doesn't look at that title, so
    // typing a word from it leaves the catalogue empty.
    QJsonObject titled{{"id", 9}, {"title", "Print reports"}, {"categoryId", 1}, {"fromGroup", 0}, {"effective", 0}};
    UserPermissionsPage *page = open(QJsonObject{{"permissions", QJsonArray{titled}}});
    QVERIFY(page);
    PermissionCatalogueModel *model = page->controller()->catalogue();
    QCOMPARE(model->indexOf(0, 9).data().toString(), QStringLiteral("Print reports"));
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("print"));
    QVERIFY(model->shownEmpty());
    QVERIFY(page->noRecordsLabel()->isVisible());
}

void TstUserPermissions::tickThenUntickStaysChanged()
{
    UserPermissionsPage *page = open(standardAnswer());
    QVERIFY(page);
    QVERIFY(page->noOverridesLabel()->isVisible());
    // Save does nothing before a change.
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QCOMPARE(m_app->server.count("PUT", kPermissions), 0);
    // The group doesn't grant id 6, so the first tick adds one override and the second removes it.
    tick(page, 1, 6);
    QCOMPARE(page->overridesList()->topLevelItemCount(), 1);
    tick(page, 1, 6);
    QVERIFY(page->noOverridesLabel()->isVisible());
    // The row is back where it began, but the controller still counts as changed. Save therefore
    // sends a request, unlike the click made before any tick.
    QVERIFY(page->controller()->isChanged());
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kPermissions), 1);
}

void TstUserPermissions::grantAllWhereTheGroupGrantsAll()
{
    // Id 4 starts as a revoke. Granting everything ticks it, which is what the group gives anyway,
    // and id 5 already agreed with the group. No difference remains, so both lists go out empty
    // instead of naming 4 and 5 as grants.
    QJsonObject answer{{"permissions", QJsonArray{row(4, "A", 1, true, false), row(5, "B", 1, true, true)}}};
    UserPermissionsPage *page = open(answer);
    QVERIFY(page);
    QTest::mouseClick(page->grantAllButton(), Qt::LeftButton);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kPermissions), 1);
    QCOMPARE(m_app->server.requests("PUT", kPermissions).last().json().toObject(),
             (QJsonObject{{"grantIds", QJsonArray{}}, {"revokeIds", QJsonArray{}}}));
}

void TstUserPermissions::saveSendsTheOverrides()
{
    UserPermissionsPage *page = open(standardAnswer());
    QVERIFY(page);
    // Id 5 comes from the group, so flipping it off is a revoke. Id 6 doesn't, so flipping it on
    // is a grant. Id 4 is untouched and appears in neither list.
    tick(page, 0, 5);
    tick(page, 1, 6);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", kPermissions), 1);
    // The expected object stands in parentheses because QCOMPARE is a macro, and commas inside
    // braces alone would split it into extra arguments.
    QCOMPARE(m_app->server.requests("PUT", kPermissions).last().json().toObject(),
             (QJsonObject{{"grantIds", QJsonArray{6}}, {"revokeIds", QJsonArray{5}}}));
    QTRY_VERIFY(snacks().contains(AppLocalizations::of().sysUsPermissionsSaved()));
    // Loaded again after the save: the server's state, nothing changed. The
    // read that follows the write is waited for, however many reads came before.
    const auto readAfterWrite = [this] {
        // For the sequence GET, PUT, GET the first read is passed over because nothing is written
        // yet, the PUT sets the flag, and the second read gives true.
        bool written = false;
        for (const RecordedRequest &request : m_app->server.requests()) {
            if (request.path != kPermissions)
                continue;
            if (request.method == "PUT")
                written = true;
            else if (written && request.method == "GET")
                return true;
        }
        return false;
    };
    QTRY_VERIFY(readAfterWrite());
    // A recorded read shows that the request reached the server, not that the page has taken in
    // the answer, so the case goes on waiting before it looks at the controller.
    QVERIFY(m_app->requestBarrier());
    QTRY_VERIFY(!page->controller()->isChanged());
}

void TstUserPermissions::resetAsksThenSendsEmptyLists()
{
    UserPermissionsPage *page = open(standardAnswer());
    QVERIFY(page);
    // The answer is arranged before the click that opens the dialog. The flag is shared because it
    // is set later, once the dialog has been answered.
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(false);
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QCOMPARE(m_app->server.count("PUT", kPermissions), 0);
    answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_COMPARE(m_app->server.count("PUT", kPermissions), 1);
    // Two empty lists leave the user with no overrides, which is how a reset to the group is
    // written.
    QCOMPARE(m_app->server.requests("PUT", kPermissions).last().json().toObject(),
             (QJsonObject{{"grantIds", QJsonArray{}}, {"revokeIds", QJsonArray{}}}));
}

void TstUserPermissions::failedSaveKeepsTheTicks()
{
    UserPermissionsPage *page = open(standardAnswer());
    QVERIFY(page);
    m_app->server.setRoute("PUT", kPermissions, FakeReply::json(QJsonObject{{"message", "Not now"}}, 500));
    tick(page, 1, 6);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    // Both halves are needed: an idle controller is also not busy before a save begins, and a
    // counted request may still be waiting for its answer.
    QTRY_VERIFY(!page->controller()->busy() && m_app->server.count("PUT", kPermissions) == 1);
    QTRY_VERIFY(snacks().contains(QStringLiteral("Not now")));
    QVERIFY(page->controller()->isChanged());
    QCOMPARE(page->controller()->catalogue()->indexOf(1, 6).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The one read is from opening the page. A reload after the failed save would bring back the
    // server's state and lose the tick.
    QCOMPARE(m_app->server.count("GET", kPermissions), 1);
}

void TstUserPermissions::refusedWritesSendNothing()
{
    // The map is set after init() has cleared the service and before the page opens. Under it the
    // controller refuses both the save and the reset.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"branchUsers", QVariantMap{{"update", 2}, {"menu", 2}}}};
    UserPermissionsPage *page = open(standardAnswer());
    QVERIFY(page);
    // Without a change a save sends nothing anyway, so the toggle makes sure that the refusal is
    // what stops it. Calling the controller directly tests its own check, whatever state the
    // buttons are in.
    page->controller()->toggle(6, true);
    TestApp::run(page->controller()->save());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    SnackBarHost::instance()->dismiss();
    // Both refusals show the same text. Emptying the spy means that the next "Forbidden" has to
    // come from the reset.
    m_snacks->clear();
    // Reset refuses before it asks.
    TestApp::run(page->controller()->resetToGroup());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", kPermissions), 0);
}

// The class is declared in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
QTEST_MAIN(TstUserPermissions)
#include "tst_user_permissions.moc"
