// The permission pages when their permissions did not load (a server error,
// or a proxy's page where the server's answer belongs): why, with Retry in
// place of the page, nothing that writes offered (an empty set saved now would
// replace the real rights), and Retry bringing the permissions and the writes
// back.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/system/group_permissions/group_permissions_controller.h"
#include "presentation/pages/system/group_permissions/group_permissions_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"
#include "presentation/pages/system/user_permissions/user_permissions_page.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// The user page reads and writes one path. The group page reads the groups list as well as the
// permissions of a group, and only that last path takes its PUT. The 2 is the id of the single
// group init() serves.
const QString kUser = api("/users/7/permissions");
const QString kGroups = api("/users/groups");
const QString kGroup = api("/users/groups/2/permissions");

// One body answers for both the user and the group: each page takes the fields it needs, and the
// user page's name label is later checked against the fullName given here.
QJsonObject permissions()
{
    return {{"fullName", "Sara Karimi"},
            {"groupName", "Cashiers"},
            {"permissions", QJsonArray{QJsonObject{{"id", 4}, {"name", "View vouchers"}, {"categoryId", 1},
                                                   {"categoryName", "Vouchers"}, {"fromGroup", true},
                                                   {"effective", true}, {"granted", true}}}}};
}

// Null means no error is on screen, and the test relies on both outcomes: it waits for a body
// after the failed load and for null after Retry. A body that exists but is hidden inside the page
// does not count.
SystemErrorBody *shownErrorBody(QWidget *page)
{
    for (SystemErrorBody *body : page->findChildren<SystemErrorBody *>()) {
        if (body->isVisibleTo(page))
            return body;
    }
    return nullptr;
}

// The buttons of the page that write, shown and pressable.
QList<QAbstractButton *> offeredWrites(QWidget *page)
{
    // A page of neither type leaves this list empty, which would pass for "nothing offered". The
    // test is protected from that by also waiting, after Retry, for the list to be non-empty.
    QList<QAbstractButton *> writes;
    if (auto *user = qobject_cast<UserPermissionsPage *>(page))
        writes = {user->saveButton()->button(), user->grantAllButton(), user->revokeAllButton(), user->resetButton()};
    else if (auto *group = qobject_cast<GroupPermissionsPage *>(page))
        writes = {group->saveButton()->button()};
    QList<QAbstractButton *> offered;
    for (QAbstractButton *button : writes) {
        // Hiding a button and disabling it are equally good ways to withhold a write, so either
        // one keeps it out of the result.
        if (button->isVisibleTo(page) && button->isEnabled())
            offered << button;
    }
    return offered;
}
} // namespace

// Test data columns travel through QVariant, so the type needs a meta-type for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(FakeReply)

class TstPermissionPagesLoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void failedLoadOffersNoWrite_data();
    void failedLoadOffersNoWrite();

private:
    // Made in initTestCase() and reset in cleanupTestCase(), so one app and its fake server serve
    // all the rows.
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstPermissionPagesLoad::initTestCase()
{
    // The expected messages are English text, so the locale must not follow the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

// Each row starts with all three reads answering properly; the one reply queued later by the test
// is then the only thing that goes wrong.
void TstPermissionPagesLoad::init()
{
    m_app->server.reset();
    m_app->signIn();
    Utils::resetForTest();
    getIt.get<PermissionService>()->clear();
    m_app->server.setRoute("GET", kUser, FakeReply::json(permissions()));
    m_app->server.setRoute("GET", kGroups, FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"name", "Cashiers"}}}));
    m_app->server.setRoute("GET", kGroup, FakeReply::json(permissions()));
}

// Objects given to deleteLater() would otherwise wait for an event loop to come round; flushing
// their events here keeps a closed page from living on into the next row.
void TstPermissionPagesLoad::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Controllers are released while the app they worked with still exists, and only then is the app
// destroyed.
void TstPermissionPagesLoad::cleanupTestCase()
{
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Crosses two failures with three reads, giving six rows such as "groups, proxy page".
void TstPermissionPagesLoad::failedLoadOffersNoWrite_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    // The read that fails once.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QByteArray>("writeMethod");
    QTest::addColumn<QString>("writePath");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("shown");
    struct Failure
    {
        const char *name;
        FakeReply reply;
        QString shown;
    };
    // The proxy's page arrives with status 200, so the status alone does not give it away; the
    // expected text is then the app's own message. For the 500 it is the message from the server's
    // body.
    const QList<Failure> failures{
        {"server error", FakeReply::json(QJsonObject{{"message", "Permissions unavailable"}}, 500),
         QStringLiteral("Permissions unavailable")},
        {"proxy page", FakeReply::raw("<html><body>Sign in to continue</body></html>", 200, "text/html"),
         AppLocalizations::of().netMalformedReply()},
    };
    for (const Failure &f : failures) {
        // The returned QByteArray is a temporary, but it lives to the end of the statement that
        // calls newRow, which copies the name.
        const auto row = [&f](const char *page) {
            return QStringLiteral("%1, %2").arg(QLatin1String(page), QLatin1String(f.name)).toUtf8();
        };
        QTest::newRow(row("user's permissions").constData()) << SystemRoutes::userPermissions << QVariantMap{{"userId", 7}}
                                                             << kUser << QByteArray("PUT") << kUser << f.reply << f.shown;
        // Here the failing path and the write path differ: the list fails, yet it is the PUT for
        // the group that must not go out.
        QTest::newRow(row("groups").constData()) << SystemRoutes::groupPermissions << QVariantMap() << kGroups
                                                 << QByteArray("PUT") << kGroup << f.reply << f.shown;
        QTest::newRow(row("group's permissions").constData()) << SystemRoutes::groupPermissions << QVariantMap() << kGroup
                                                              << QByteArray("PUT") << kGroup << f.reply << f.shown;
    }
}

void TstPermissionPagesLoad::failedLoadOffersNoWrite()
{
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, failing);
    QFETCH(QByteArray, writeMethod);
    QFETCH(QString, writePath);
    QFETCH(FakeReply, reply);
    QFETCH(QString, shown);
    // The queued reply is used up by the first GET of this path, after which the route set in
    // init() answers again. That is what lets Retry succeed without changing the server.
    m_app->server.enqueue("GET", failing, reply);
    QVERIFY(Router::instance().offAllNamed(route, arguments));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QTRY_VERIFY(shownErrorBody(page));
    SystemErrorBody *error = shownErrorBody(page);
    QCOMPARE(error->messageLabel()->text(), shown);
    QVERIFY2(offeredWrites(page).isEmpty(), "a write is offered without the permissions on screen");
    // Nor does the keyboard's Save send anything.
    QTest::keySequence(page, FrameShortcuts::keyOf(FrameShortcuts::Action::save));
    // A count of zero means little while a request may still be on its way, so the barrier comes
    // before the count.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(writeMethod, writePath), 0);
    // Retry reads them, and the page with its writes comes back.
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    // Both halves are needed: the error could vanish and leave the writes withheld, or the writes
    // could return beside an error still shown.
    QTRY_VERIFY(!shownErrorBody(page) && !offeredWrites(page).isEmpty());
    if (auto *user = qobject_cast<UserPermissionsPage *>(page)) {
        QVERIFY(user->controller()->permissionsShown());
        QVERIFY(user->userNameLabel()->text().contains(QStringLiteral("Sara Karimi")));
    } else if (auto *group = qobject_cast<GroupPermissionsPage *>(page)) {
        QTRY_VERIFY(group->controller()->permissionsShown());
    }
}

QTEST_MAIN(TstPermissionPagesLoad)
#include "tst_permission_pages_load.moc"
