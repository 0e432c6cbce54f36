// The administration pages whose data did not load (a server error, or a
// proxy's page where the server's answer belongs): why, with Retry in place
// of the page, and nothing that writes from that data offered (an empty set
// of rights, or options at their defaults, saved now would replace the
// server's), never an empty list; Retry brings the data and the writes back.

#include "app_routes.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "presentation/pages/system/group_permissions/group_permissions_controller.h"
#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/branch_users/branch_users_page.h"
#include "presentation/pages/system/group_permissions/group_permissions_page.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/pages/system/rate_center/rate_center_page.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_page.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"
#include "presentation/pages/system/user_permissions/user_permissions_page.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/list/record_list_area.h"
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
// The numbers tie in with the data below: 7 is the userId passed to the user's page, and 2 is the
// id of the one group that init() serves, so the pages ask for exactly these paths.
const QString kUser = api("/users/7/permissions");
const QString kGroups = api("/users/groups");
const QString kGroup = api("/users/groups/2/permissions");

// One body serves both the user's and the group's path. It holds a granted right, so a page that
// loaded has something to show and to save.
QJsonObject permissions()
{
    return {{"fullName", "Sara Karimi"},
            {"groupName", "Cashiers"},
            {"permissions", QJsonArray{QJsonObject{{"id", 4}, {"name", "View vouchers"}, {"categoryId", 1},
                                                   {"categoryName", "Vouchers"}, {"fromGroup", true},
                                                   {"effective", true}, {"granted", true}}}}};
}

// The first error body not hidden within the page, or null. A page can hold error bodies that are
// hidden at the moment, so finding one is not enough; isVisibleTo() asks about the page's own
// state and not the window's.
SystemErrorBody *shownErrorBody(QWidget *page)
{
    for (SystemErrorBody *body : page->findChildren<SystemErrorBody *>()) {
        if (body->isVisibleTo(page))
            return body;
    }
    return nullptr;
}

// The controls of the page that write, shown and pressable.
QList<QWidget *> offeredWrites(QWidget *page)
{
    // The page's type decides which controls count as writes. A page with no branch here yields an
    // empty list, which the test would take for "nothing offered", so a new page in the table
    // needs its own branch.
    QList<QWidget *> writes;
    if (auto *user = qobject_cast<UserPermissionsPage *>(page))
        writes = {user->saveButton()->button(), user->grantAllButton(), user->revokeAllButton(), user->resetButton()};
    else if (auto *group = qobject_cast<GroupPermissionsPage *>(page))
        writes = {group->saveButton()->button()};
    else if (auto *center = qobject_cast<RateCenterPage *>(page))
        writes = {center->saveOptionsButton(), center->enableSwitch(), center->useAsDefaultSwitch(),
                  center->addButton()->button()};
    else if (auto *chart = qobject_cast<TradingViewRatesPage *>(page))
        writes = {chart->useAsDefaultSwitch(), chart->addButton()->button()};
    else if (auto *currencies = qobject_cast<OperationalCurrenciesPage *>(page))
        writes = {currencies->newCurrencyButton(), currencies->deleteButton()};
    else if (auto *users = qobject_cast<BranchUsersPage *>(page))
        writes = {users->unassignButton(), users->permissionsButtonWidget()};
    // Both conditions are needed: a control that is hidden, or shows but is disabled, does not
    // count as offered.
    QList<QWidget *> offered;
    for (QWidget *control : writes) {
        if (control->isVisibleTo(page) && control->isEnabled())
            offered << control;
    }
    return offered;
}

// A list of the page that says it has no records.
bool showsNoRecords(QWidget *page)
{
    // The label must show and its list too, since a list hidden behind the error body tells the
    // user nothing.
    for (RecordListArea *list : page->findChildren<RecordListArea *>()) {
        if (list->isVisibleTo(page) && list->emptyLabel()->isVisibleTo(page))
            return true;
    }
    return false;
}
} // namespace

// Lets a FakeReply travel as a column of the data table. The macro has to stand outside any
// namespace and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(FakeReply)

class TstSystemLoadFailures : public QObject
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
    std::unique_ptr<TestApp> m_app;
    QWidget m_root;
};

void TstSystemLoadFailures::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_app = std::make_unique<TestApp>();
    attachAppRoutes(m_root, QSize(1280, 800));
    m_root.show();
    Utils::installSnackBarHost(&m_root);
}

void TstSystemLoadFailures::init()
{
    m_app->server.reset();
    // The pages' data as the dev server has it; the permissions of the table's own.
    QString error;
    // The folder of the data comes from the environment. If it cannot be loaded, init() fails with
    // the loader's own text and the row is not run.
    QVERIFY2(m_app->server.loadFixtures(qEnvironmentVariable("NORVALT_DEV_FIXTURES"), &error), qPrintable(error));
    m_app->signIn();
    Utils::resetForTest();
    // With no permission table nothing is refused by rights, so a control that is not offered in
    // the test is held back by the failed load.
    getIt.get<PermissionService>()->clear();
    // Set after the loaded data, so that an answer there for one of these paths does not take the
    // place of these.
    m_app->server.setRoute("GET", kUser, FakeReply::json(permissions()));
    m_app->server.setRoute("GET", kGroups, FakeReply::json(QJsonArray{QJsonObject{{"id", 2}, {"name", "Cashiers"}}}));
    m_app->server.setRoute("GET", kGroup, FakeReply::json(permissions()));
}

// Sheets are closed first, while the pages under them still exist; then the pages go, and the
// deferred deletions run before the next row starts.
void TstSystemLoadFailures::cleanup()
{
    sheet_test::closeAll();
    Router::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstSystemLoadFailures::cleanupTestCase()
{
    // The controllers are released while the app they work with is still there.
    ControllerRegistry::instance().releaseAll();
    m_app.reset();
}

// Each failure is crossed with each page: 2 failures and 8 entries give 16 rows.
void TstSystemLoadFailures::failedLoadOffersNoWrite_data()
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
    // The second reply has status 200, so the status alone does not show that it failed; its body
    // is HTML where JSON is expected. The first shows the server's message, the second the
    // application's own text.
    const QList<Failure> failures{
        {"server error", FakeReply::json(QJsonObject{{"message", "Permissions unavailable"}}, 500),
         QStringLiteral("Permissions unavailable")},
        {"proxy page", FakeReply::raw("<html><body>Sign in to continue</body></html>", 200, "text/html"),
         AppLocalizations::of().netMalformedReply()},
    };
    struct Page
    {
        const char *name;
        QString route;
        QVariantMap arguments;
        // The read that fails and the write that must stay unsent can be different paths: in the
        // "groups" entry the list of groups fails and the PUT of group 2 is watched.
        QString failing;
        QByteArray writeMethod;
        QString writePath;
    };
    // The group page and the rate center are listed twice because each makes two reads, and either
    // one failing must hold the writes back.
    const QList<Page> pages{
        {"user's permissions", SystemRoutes::userPermissions, {{"userId", 7}}, kUser, "PUT", kUser},
        {"groups", SystemRoutes::groupPermissions, {}, kGroups, "PUT", kGroup},
        {"group's permissions", SystemRoutes::groupPermissions, {}, kGroup, "PUT", kGroup},
        {"rate center's mappings", SystemRoutes::rateCenter, {}, api("/exchange/rates/center"), "POST",
         api("/exchange/rates/center-options")},
        {"rate center's options", SystemRoutes::rateCenter, {}, api("/exchange/rates/center-options"), "POST",
         api("/exchange/rates/center-options")},
        {"chart service's bindings", SystemRoutes::tradingView, {}, api("/exchange/rates/tradingview"), "POST",
         api("/exchange/rates/tradingview/options")},
        {"operational currencies", SystemRoutes::operationalCurrencies, {}, api("/currencies"), "POST",
         api("/currencies")},
        {"branch users", SystemRoutes::branchUsers, {}, api("/users/grid"), "PUT", api("/users/branch")},
    };
    for (const Failure &f : failures) {
        for (const Page &p : pages) {
            // Kept in a variable because newRow() takes a plain pointer, which has to stay valid
            // during the call. A name reads like "groups, proxy page".
            const QByteArray row = QStringLiteral("%1, %2").arg(QLatin1String(p.name), QLatin1String(f.name)).toUtf8();
            QTest::newRow(row.constData()) << p.route << p.arguments << p.failing << p.writeMethod << p.writePath
                                           << f.reply << f.shown;
        }
    }
}

void TstSystemLoadFailures::failedLoadOffersNoWrite()
{
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, failing);
    QFETCH(QByteArray, writeMethod);
    QFETCH(QString, writePath);
    QFETCH(FakeReply, reply);
    QFETCH(QString, shown);
    // Queued for one request and before the page opens: the first read gets the failure, and the
    // read after Retry gets the normal route again.
    m_app->server.enqueue("GET", failing, reply);
    QVERIFY(Router::instance().offAllNamed(route, arguments));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    // The body appears only after the failed reply has come in, so it is waited for before it is
    // fetched and its text compared.
    QTRY_VERIFY(shownErrorBody(page));
    SystemErrorBody *error = shownErrorBody(page);
    QCOMPARE(error->messageLabel()->text(), shown);
    // Checked before any key is pressed: the controls themselves must be gone or disabled,
    // whatever a press of them would do.
    QVERIFY2(offeredWrites(page).isEmpty(), "a write is offered without the data it writes from on screen");
    QVERIFY(!showsNoRecords(page));
    // Nor does the keyboard's Save send anything.
    QTest::keySequence(page, FrameShortcuts::keyOf(FrameShortcuts::Action::save));
    // A request started by the shortcut may still be on its way. The barrier lets it arrive, so
    // that the count of 0 below is not just taken too early.
    QVERIFY(m_app->requestBarrier());
    QCOMPARE(m_app->server.count(writeMethod, writePath), 0);
    // Retry reads them, and the page with its writes comes back.
    const bool writes = !qobject_cast<BranchUsersPage *>(page) && !qobject_cast<OperationalCurrenciesPage *>(page);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    // For the branch users and the currencies only the end of the error is waited for; the other
    // pages must offer at least one write again.
    QTRY_VERIFY(!shownErrorBody(page) && (!writes || !offeredWrites(page).isEmpty()));
    QVERIFY(!showsNoRecords(page));
    if (auto *user = qobject_cast<UserPermissionsPage *>(page)) {
        QVERIFY(user->controller()->permissionsShown());
        QVERIFY(user->userNameLabel()->text().contains(QStringLiteral("Sara Karimi")));
    } else if (auto *group = qobject_cast<GroupPermissionsPage *>(page)) {
        // The group's rights are asked for with an id from the list of groups, so they come after
        // it and are waited for.
        QTRY_VERIFY(group->controller()->permissionsShown());
    }
}

QTEST_MAIN(TstSystemLoadFailures)
#include "tst_system_load_failures.moc"
