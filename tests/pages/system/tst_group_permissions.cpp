// A group's permissions over the fake server: the first group loads by
// itself, the ticks and Check all, the question naming the members, the save
// of the whole set, and answers that come late or fail.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/permission_catalogue_model.h"
#include "presentation/pages/system/common/permission_catalogue_view.h"
#include "presentation/pages/system/group_permissions/group_permissions_controller.h"
#include "presentation/pages/system/group_permissions/group_permissions_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"
#include "core/error_hooks.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Reading and saving a group's permissions share this path, so the tests tell them apart by
// method: GET counts are loads, PUT counts are saves.
QString groupPath(int id)
{
    return api(QStringLiteral("/users/groups/%1/permissions").arg(id));
}

// The name of the grant flag is a parameter because the answers use several: allowed, granted and
// selected all occur below. All rows carry the same category name, whatever their category id.
QJsonObject row(int id, const QString &name, int category, const char *key, const QJsonValue &value)
{
    return {{"id", id}, {"name", name}, {"categoryId", category}, {"categoryName", "Vouchers"}, {key, value}};
}

// Three permissions in one category, of which only the first counts as granted. An undefined
// member count leaves the key out of the answer altogether, which is different from sending null
// or 0.
QJsonObject groupAnswer(const QJsonValue &members = QJsonValue(QJsonValue::Undefined))
{
    QJsonObject answer{{"permissions", QJsonArray{row(1, "View vouchers", 1, "allowed", 1),
                                                  row(2, "Delete vouchers", 1, "granted", "yes"),
                                                  row(3, "Print vouchers", 1, "selected", false)}}};
    if (!members.isUndefined())
        answer.insert("memberCount", members);
    return answer;
}
} // namespace

// The fixture is shared by all cases and set up again before each data row. Cases drive the page
// through its widgets or through its controller, then compare the controller's state, the labels
// and the requests counted by the server. Where the order of answers matters, a FakeHold keeps one
// back and requestBarrier() lets the outstanding ones finish before the checks.
class TstGroupPermissions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstGroupLoadsByItself();
    void noGroupsAskForNone();
    void checkAllUnderASearchTicksHiddenRows();
    void confirmationNamesTheMembers_data();
    void confirmationNamesTheMembers();
    void allUntickedSendsAnEmptyList();
    void lateAnswerOfAnEarlierGroupIsDropped();
    void failedAnswerPutsTheSelectionBack();
    void saveWaitsForTheChosenGroupsCatalogue();
    void refusedSaveSendsNothing();

private:
    GroupPermissionsPage *open();
    QStringList snacks() const;

    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
    // Made anew for each case, so messages of an earlier one cannot satisfy a check.
    std::unique_ptr<QSignalSpy> m_snacks;
};

void TstGroupPermissions::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstGroupPermissions::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    m_snacks = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    // refusedSaveSendsNothing fills this shared service, and its limits must not reach other
    // cases.
    getIt.get<PermissionService>()->clear();
    // The order matters, as the page chooses the first group, 2. The second one gives its name as
    // "title" instead of "name".
    m_app->server.setRoute("GET", api("/users/groups"),
                           FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"name", "Cashiers"}},
                                                      QJsonObject{{"id", 3}, {"title", "Accountants"}}}));
    // The member counts differ, 4 and 9, so the label shows which group's answer is on screen.
    m_app->server.setRoute("GET", groupPath(2), FakeReply::json(groupAnswer(4)));
    m_app->server.setRoute("GET", groupPath(3), FakeReply::json(groupAnswer(9)));
    m_app->server.setRoute("PUT", groupPath(2), FakeReply::json(QJsonObject{}));
}

void TstGroupPermissions::cleanup()
{
    // A reload the case left running ends first, so it is not counted in the
    // next case.
    QTRY_VERIFY(!TestApp::requestsInFlight());
    sheet_test::closeAll();
    Router::instance().clear();
    // Delivers pending deleteLater() deletions now, so that widgets of this case are gone before
    // the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstGroupPermissions::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Returns null if the route, the page type or the load fails, since QVERIFY cannot be used in a
// function that returns a value. On success the catalogue of the first group is already loaded,
// which the cases rely on when they toggle permissions straight away.
GroupPermissionsPage *TstGroupPermissions::open()
{
    if (!Router::instance().offAllNamed(SystemRoutes::groupPermissions))
        return nullptr;
    auto *page = qobject_cast<GroupPermissionsPage *>(Router::instance().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading(); }))
        return nullptr;
    return page;
}

QStringList TstGroupPermissions::snacks() const
{
    QStringList out;
    for (const QList<QVariant> &call : *m_snacks)
        out << call.first().toString();
    return out;
}

void TstGroupPermissions::firstGroupLoadsByItself()
{
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    QCOMPARE(page->controller()->selectedGroup(), std::optional<qint64>(2));
    // One load, not two: choosing the first group by itself must not ask for its permissions
    // twice.
    QCOMPARE(m_app->server.count("GET", groupPath(2)), 1);
    PermissionCatalogueModel *model = page->controller()->catalogue();
    // "allowed" 1 is a grant; "granted" "yes" is not.
    QCOMPARE(model->indexOf(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->indexOf(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(page->memberCountLabel()->text(), QStringLiteral("Members: 4"));
    // Of the three rows only permission 1 counts, since "yes" and false are no grants.
    QCOMPARE(page->grantedCountLabel()->text(), QStringLiteral("Granted: 1"));
}

void TstGroupPermissions::noGroupsAskForNone()
{
    // With no group in the list there is nothing to choose, so neither a permission request nor a
    // save may follow.
    m_app->server.setRoute("GET", api("/users/groups"), FakeReply::json(QJsonArray{}));
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    QVERIFY(page->emptyLabel()->isVisible());
    QCOMPARE(page->emptyLabel()->text(), AppLocalizations::of().sysSelectGroupFirst());
    QCOMPARE(m_app->server.count("GET", groupPath(2)), 0);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QCOMPARE(m_app->server.count("PUT", groupPath(2)), 0);
}

void TstGroupPermissions::checkAllUnderASearchTicksHiddenRows()
{
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    // Only "Print vouchers" matches, which leaves one visible row under the category; the other
    // two are filtered out but still belong to it.
    QTest::keyClicks(page->searchField()->lineEdit(), QStringLiteral("print"));
    PermissionCatalogueModel *model = page->controller()->catalogue();
    QCOMPARE(model->rowCount(model->index(0, 0)), 1);
    PermissionCatalogueView *view = page->catalogueView();
    const QModelIndex checkAll = model->index(0, PermissionCatalogueModel::kCheckAllColumn);
    QCOMPARE(checkAll.data().toString(), AppLocalizations::of().sysUsCheckAll());
    // An item view takes its mouse events on the viewport, and visualRect() is in viewport
    // coordinates, so the click has to go there and not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(checkAll).center());
    // All three are granted although one row is visible: Check all works on the category, not on
    // the search result.
    QCOMPARE(page->grantedCountLabel()->text(), QStringLiteral("Granted: 3"));
    QCOMPARE(page->controller()->grantedCount(), 3);
    // Enter on Uncheck all unticks the whole category again.
    view->setCurrentIndex(model->index(0, PermissionCatalogueModel::kUncheckAllColumn));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(page->controller()->grantedCount(), 0);
}

void TstGroupPermissions::confirmationNamesTheMembers_data()
{
    QTest::addColumn<QJsonValue>("members");
    QTest::addColumn<QString>("shown");
    QTest::newRow("4") << QJsonValue(4) << "4";
    // Without a member count in the answer the question says 0 and the save still goes on.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0";
}

void TstGroupPermissions::confirmationNamesTheMembers()
{
    QFETCH(QJsonValue, members);
    QFETCH(QString, shown);
    m_app->server.setRoute("GET", groupPath(2), FakeReply::json(groupAnswer(members)));
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    // Permission 1 is granted by the server, so the set to save becomes 1 and 3.
    page->controller()->toggle(3, true);
    // Shared with the timer's lambda, so the text stays valid whenever the dialog appears.
    auto message = std::make_shared<QString>();
    QTimer::singleShot(0, [message] {
        if (ConfirmDialog *d = sheet_test::waitFor<ConfirmDialog>()) {
            for (QLabel *label : d->findChildren<QLabel *>())
                *message += label->text() + QLatin1Char('\n');
            QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_COMPARE(m_app->server.count("PUT", groupPath(2)), 1);
    QVERIFY2(message->contains(AppLocalizations::of().sysUsGroupSaveConfirm(shown)), qPrintable(*message));
    // The whole set goes out, not the change: 1 is sent again although only 3 was ticked.
    QCOMPARE(m_app->server.requests("PUT", groupPath(2)).last().json().toObject(),
             (QJsonObject{{"permissionIds", QJsonArray{1, 3}}}));
    // Then the server's answer for the group, not the ticks as sent.
    QTRY_COMPARE(m_app->server.count("GET", groupPath(2)), 2);
    QTRY_VERIFY(!page->controller()->isChanged());
    // The GET route still grants permission 1 alone, so the count falls from 2 back to 1 after the
    // reload.
    QCOMPARE(page->controller()->grantedCount(), 1);
}

void TstGroupPermissions::allUntickedSendsAnEmptyList()
{
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    // The 1 is the category id; unticking it takes away the only grant, permission 1.
    page->controller()->toggleCategory(1, false);
    std::shared_ptr<bool> answered = sheet_test::answerConfirm(true);
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    QTRY_VERIFY(*answered);
    QTRY_COMPARE(m_app->server.count("PUT", groupPath(2)), 1);
    // An empty set is a valid save that removes every permission. The key has to be present with
    // an empty list.
    QCOMPARE(m_app->server.requests("PUT", groupPath(2)).last().json().toObject(),
             (QJsonObject{{"permissionIds", QJsonArray{}}}));
}

void TstGroupPermissions::lateAnswerOfAnEarlierGroupIsDropped()
{
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    // Replaced after the page has opened, so the late answer can be recognised: permission 7 and a
    // member count of 1 occur in no other answer.
    m_app->server.setRoute("GET", groupPath(2), FakeReply::json(QJsonObject{
        {"memberCount", 1}, {"permissions", QJsonArray{row(7, "Two's", 1, "granted", true)}}}));
    FakeHold held = m_app->server.hold("GET", groupPath(2));
    // Started without waiting, because its answer is held and a blocking run could not end before
    // the release.
    fireAndForget(page->controller()->selectGroup(2));
    QTRY_COMPARE(held.caught(), 1);
    fireAndForget(page->controller()->selectGroup(3));
    // Group 3 must be fully loaded before the older answer is let go; only then does that answer
    // arrive out of order.
    QTRY_COMPARE(page->controller()->catalogueGroup(), std::optional<qint64>(3));
    held.release();
    // Without the barrier the checks below could pass merely because the late answer had not
    // arrived yet.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(page->controller()->selectedGroup(), std::optional<qint64>(3));
    QCOMPARE(page->controller()->catalogueGroup(), std::optional<qint64>(3));
    QCOMPARE(page->memberCountLabel()->text(), QStringLiteral("Members: 9"));
    QVERIFY(!page->controller()->catalogue()->indexOf(0, 7).isValid());
}

void TstGroupPermissions::failedAnswerPutsTheSelectionBack()
{
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    m_app->server.setRoute("GET", groupPath(3), FakeReply::json(QJsonObject{{"message", "Gone"}}, 500));
    fireAndForget(page->controller()->selectGroup(3));
    QTRY_VERIFY(snacks().contains(QStringLiteral("Gone")));
    // The selection returns to group 2, whose permissions are still on screen, so the chosen group
    // and the ticks shown belong together again.
    QCOMPARE(page->controller()->selectedGroup(), std::optional<qint64>(2));
    QCOMPARE(page->memberCountLabel()->text(), QStringLiteral("Members: 4"));
}

void TstGroupPermissions::saveWaitsForTheChosenGroupsCatalogue()
{
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    // An unsaved tick gives Save something to write, so its silence below comes from the pending
    // load and not from an unchanged set.
    page->controller()->toggle(3, true);
    FakeHold held = m_app->server.hold("GET", groupPath(3));
    fireAndForget(page->controller()->selectGroup(3));
    QTRY_COMPARE(held.caught(), 1);
    // Group 2's ticks on screen while group 3 is chosen: Save asks nothing, writes nothing.
    QTest::mouseClick(page->saveButton()->button(), Qt::LeftButton);
    // Gives a question the chance to open before the test looks for one.
    QCoreApplication::processEvents();
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    held.release();
    QTRY_COMPARE(page->controller()->catalogueGroup(), std::optional<qint64>(3));
    QVERIFY(m_app->requestBarrier());
    // The press made during the load is not kept for later: no question opens once the catalogue
    // of group 3 is there.
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    QCOMPARE(m_app->server.count("PUT", groupPath(2)), 0);
    QCOMPARE(m_app->server.count("PUT", groupPath(3)), 0);
}

void TstGroupPermissions::refusedSaveSendsNothing()
{
    // Set before the page opens. Under these permissions the save is expected to be refused with
    // "Forbidden".
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"branchUsers", QVariantMap{{"update", 2}, {"menu", 2}}}};
    GroupPermissionsPage *page = open();
    QVERIFY(page);
    page->controller()->toggle(3, true);
    // Calls the controller directly, so the refusal has to come from save() itself, whatever state
    // the button is in.
    TestApp::run(page->controller()->save());
    QTRY_VERIFY(snacks().contains(QStringLiteral("Forbidden")));
    QVERIFY(!sheet_test::isOpen<ConfirmDialog>());
    // Lets any request still on its way reach the server, so that the zero below is not just a
    // matter of timing.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count("PUT", groupPath(2)), 0);
}

QTEST_MAIN(TstGroupPermissions)
#include "tst_group_permissions.moc"
