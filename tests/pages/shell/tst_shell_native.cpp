/*
 * Drives the app's shell (home, profile and more tabs, side bar, menus, logout) through its own
 * widgets, router and controllers, with a fake server answering the requests. One TestApp and one
 * root window last the entire run, while init resets permissions, server and session before each
 * test or data row and cleanup drops pages and controllers after it. Most tests start with
 * openRoot, which opens the root page and waits for the profile load to end, so a test that needs
 * another profile reply must set it first. The catalog and hub tests skip that step and work on
 * the shared PermissionService directly. From there the tests click or type as a user would, then
 * compare the route, the shown items and the controllers' state.
 */
#include "app_language.h"
#include "app_routes.h"
#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "dialog_answer.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "menu_tiles.h"
#include "presentation/route_names/about_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/route_names/reports_route_names.h"
#include "presentation/pages/shell/home/home_menu_catalog.h"
#include "presentation/pages/shell/home/home_page.h"
#include "presentation/pages/shell/home/home_page_controller.h"
#include "presentation/pages/shell/more/more_page.h"
#include "presentation/pages/shell/profile/profile_page.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"
#include "presentation/pages/shell/profile/system_menu_catalog.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/pages/shell/root/root_page.h"
#include "presentation/pages/shell/root/root_page_controller.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/widgets/page/app_scaffold.h"
#include "presentation/widgets/bottom_navigation/custom_bottom_nav.h"
#include "presentation/widgets/menu/dashboard_menu_grid.h"
#include "presentation/widgets/menu/dashboard_menu_view.h"
#include "presentation/widgets/menu/dashboard_tile_delegate.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/page/system_tile.h"
#include "routes/app_pages.h"
#include "test_app.h"
#include "utils/cash_account_resolver.h"

#include <QApplication>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace {
QString path(const char *p)
{
    return QStringLiteral("/api/v1") + QLatin1String(p);
}

// The item of the tile on screen with title; nullptr when there is none.
const DashboardMenuItem *itemTitled(DashboardMenuView *view, const QString &title)
{
    return view->itemAt(view->tileIndex(title));
}

using menu_tiles::clickTile;

// A settings store whose removals fail, as a broken disk would.
class FailingSettingsStore : public FakeSettingsStore
{
public:
    // Only removal fails; reads and writes are inherited and keep working, so a test using this
    // store reaches the error at the point where logout clears stored keys.
    void remove(const QString &) override { throw std::runtime_error("settings store unavailable"); }
};

// Must be called before the action that opens the dialog, because it only registers the click to
// be made once a ConfirmDialog appears. The lambda copies the flag since it runs after this
// function has returned.
void answerConfirm(bool confirm)
{
    dialog_answer::whenShown<ConfirmDialog>([confirm](ConfirmDialog *d) {
        QTest::mouseClick(confirm ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
    });
}
} // namespace

// Qt Test runs the private slots in the order declared, and a slot with the suffix _data fills the
// rows for the slot of the same name. init and cleanup surround each row, not just each function,
// so no row sees the pages or permissions of the one before.
class TstShellNative : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rootOpensOnHomeAndLoadsProfile();
    void tabSwitchEmptiesMenuSearches();
    void homeCatalogHoldsSixSectionsOf76();
    void homeSearchFindsBankEntries();
    void homeMenuFollowsPermissionLevels_data();
    void homeMenuFollowsPermissionLevels();
    void dimmedTileIgnoresTaps();
    void homeMenuOpensByKeyboard_data();
    void homeMenuOpensByKeyboard();
    void everyHomeEntryShowsItsWholeLabel_data();
    void everyHomeEntryShowsItsWholeLabel();
    void sideBarEntriesAreLabelledAndKeyboardReachable();
    void bindingRoutesOpenFromTheMenu_data();
    void bindingRoutesOpenFromTheMenu();
    void systemCatalogHolds17EntriesIn4Sections();
    void systemCatalogHidesBranchSection();
    void profileLoadFillsPermissionsCalendarAndCash();
    void profileFailureSaysSoAndRetryLoads();
    void logoutAlwaysEndsOnLogin_data();
    void logoutAlwaysEndsOnLogin();
    void logoutDeclinedChangesNothing();
    void hubFiltersAndOpensActions();
    void moreTabSearchesAboutMenu();

private:
    void serveProfile(const QJsonObject &profile);
    RootPage *openRoot();

    std::unique_ptr<TestApp> app;
    // A widget held as a plain member needs the QApplication to exist when the test object is
    // constructed; QTEST_MAIN takes care of that order.
    QWidget root;
    // The router is a process-wide singleton, which is why cleanup has to empty it between tests.
    Router &router = Router::instance();
};

void TstShellNative::initTestCase()
{
    // English as the program sets it, whatever the machine's locale.
    app_language::show(QStringLiteral("en"));
    app = std::make_unique<TestApp>();
    // The pages live inside this one window. Tests that resize it must put the size back, since it
    // is not set again between tests.
    attachAppRoutes(root, QSize(900, 1400));
    // Child widgets report isVisible only while their window is shown, and many checks below
    // depend on that.
    root.show();
}

void TstShellNative::init()
{
    // The service is shared by the entire run, so levels left by an earlier test would otherwise
    // hide or dim entries in the next one.
    getIt.get<PermissionService>()->clear();
    // Resetting comes before the profile route is set, so the default reply is in place when the
    // test starts. Tests also compare absolute request counts, such as exactly 1 profile request,
    // which must start from zero.
    app->server.reset();
    app->signIn();
    serveProfile(QJsonObject{{"loginname", "ali"}, {"fullname", "Ali Example"}});
}

void TstShellNative::cleanup()
{
    // Pages go first, then the controllers they use. Objects handed to deleteLater would otherwise
    // wait for an event loop, so their deletion is forced here and nothing from this test lingers
    // into the next.
    router.clear();
    ControllerRegistry::instance().releaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstShellNative::cleanupTestCase()
{
    // Members are destroyed in reverse order of declaration, so without this the app would outlive
    // the root window. Resetting it here ends it first, while the QApplication still exists.
    app.reset();
}

// A later call takes the place of the earlier reply for the same route. Tests use that to override
// the default set by init, and the retry test uses it to turn a failing server into a working one.
void TstShellNative::serveProfile(const QJsonObject &profile)
{
    app->server.setRoute("GET", path("/auth/user/profile"), FakeReply::json(profile));
}

// Returns nullptr when navigation is refused, when no profile controller is registered or when
// loading lasts beyond 5 seconds, so callers check the result before using it. The wait ends when
// loading stops, not when it succeeds: a server error also yields a valid page, which
// profileFailureSaysSoAndRetryLoads needs.
RootPage *TstShellNative::openRoot()
{
    if (!router.offAllNamed(ShellRoutes::rootPage))
        return nullptr;
    auto *page = qobject_cast<RootPage *>(router.currentPage());
    // The lookup has to follow the navigation, because opening the root page is what registers
    // this controller.
    auto *profile = ControllerRegistry::instance().find<ProfilePageController>();
    if (!profile || !QTest::qWaitFor([profile] { return !profile->loading(); }, 5000))
        return nullptr;
    // Lets events queued by the finished load reach the widgets before a test inspects them.
    QCoreApplication::processEvents();
    return page;
}

void TstShellNative::rootOpensOnHomeAndLoadsProfile()
{
    RootPage *page = openRoot();
    QVERIFY(page);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Home"));
    QVERIFY(qobject_cast<HomePage *>(page->tabPage()));
    // Side bar positions are fixed: 0 is Profile, 1 is Home and 2 is More. The tests address the
    // entries by these numbers.
    QCOMPARE(page->bottomNav()->item(1)->property("selected").toBool(), true);
    QCOMPARE(page->bottomNav()->item(0)->property("selected").toBool(), false);
    // The permissions come with the first view, from the same request the profile tab makes.
    QCOMPARE(app->server.count("GET", path("/auth/user/profile")), 1);
    // The More tab's controller must not exist until its tab is first opened.
    QVERIFY(!ControllerRegistry::instance().isRegistered<MorePageController>());
}

void TstShellNative::tabSwitchEmptiesMenuSearches()
{
    RootPage *page = openRoot();
    QVERIFY(page);
    auto *home = qobject_cast<HomePage *>(page->tabPage());
    auto *homeController = ControllerRegistry::instance().find<HomePageController>();
    // Typing into the field has to reach the controller as well, since the search text lives in
    // both places and both are checked after clearing.
    QTest::keyClicks(home->menuView()->searchField(), QStringLiteral("bank"));
    QCOMPARE(homeController->searchText(), QStringLiteral("bank"));

    // Tapping the tab on screen empties its search too.
    QTest::mouseClick(page->bottomNav()->item(1), Qt::LeftButton);
    QCOMPARE(homeController->searchText(), QString());
    QCOMPARE(home->menuView()->searchField()->text(), QString());
    QCOMPARE(home->menuView()->shownItems().size(), 76);

    // Leaving the tab with text in the field must clear the search too. After the switch only the
    // controller is read, not the home page, which is no longer the tab on screen.
    QTest::keyClicks(home->menuView()->searchField(), QStringLiteral("cash"));
    QTest::mouseClick(page->bottomNav()->item(0), Qt::LeftButton);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Profile"));
    QVERIFY(qobject_cast<ProfilePage *>(page->tabPage()));
    QCOMPARE(homeController->searchText(), QString());
    QVERIFY(!ControllerRegistry::instance().isRegistered<MorePageController>());

    QTest::mouseClick(page->bottomNav()->item(2), Qt::LeftButton);
    QCOMPARE(page->titleLabel()->text(), AppLocalizations::of().more());
    QVERIFY(qobject_cast<MorePage *>(page->tabPage()));
    QCOMPARE(page->bottomNav()->item(2)->property("selected").toBool(), true);
}

// With the permissions cleared by init nothing is filtered out, so the catalog appears whole: 4 +
// 14 + 22 + 15 + 3 + 18 = 76. Adding or removing an entry changes this total, which other tests
// here repeat.
void TstShellNative::homeCatalogHoldsSixSectionsOf76()
{
    const QList<HomeMenuSection> sections = HomeMenuCatalog::filtered(*getIt.get<PermissionService>());
    QList<int> sizes;
    QStringList ids;
    for (const HomeMenuSection &section : sections) {
        sizes << int(section.items.size());
        ids << section.id;
    }
    QCOMPARE(ids, (QStringList{"watch", "operations", "lists", "accounts", "rates", "reports"}));
    QCOMPARE(sizes, (QList<int>{4, 14, 22, 15, 3, 18}));

    // The page must show the same total as the catalog; the default profile carries no
    // permissions, so loading it hides nothing.
    RootPage *page = openRoot();
    QVERIFY(page);
    auto *home = qobject_cast<HomePage *>(page->tabPage());
    QCOMPARE(home->menuView()->shownItems().size(), 76);
    QCOMPARE(home->menuView()->shownSectionTitles().size(), 6);
}

void TstShellNative::homeSearchFindsBankEntries()
{
    RootPage *page = openRoot();
    QVERIFY(page);
    DashboardMenuView *view = qobject_cast<HomePage *>(page->tabPage())->menuView();
    // The spaces and capitals are deliberate: the search has to trim the text and ignore case. It
    // also matches inside a title, as in "Customer Bank Deposits", and a section without a match
    // loses its heading, leaving 4 of 6.
    QTest::keyClicks(view->searchField(), QStringLiteral(" BANK "));
    QCOMPARE(view->shownTitles(),
             (QStringList{"Bank Operations", "Bank Transfer Request", "Bank Transfer Requests",
                          "Customer Bank Deposits", "Bank Transaction Numbers", "Bank Confirmations",
                          "Create Bank Account", "Banks", "Bank Cheques List", "Bank & Cash Balances"}));
    QCOMPARE(view->shownSectionTitles(), (QStringList{"Operations", "Lists", "Accounts", "Reports"}));
    QVERIFY(view->clearAction()->isVisible());

    // These keys are added to what the field already holds, giving " BANK zzz", which matches no
    // title.
    QTest::keyClicks(view->searchField(), QStringLiteral("zzz"));
    QVERIFY(view->shownTitles().isEmpty());
    QVERIFY(view->noMatchLabel()->isVisible());
    QCOMPARE(view->noMatchLabel()->text(), QStringLiteral("No matching menu items"));

    // Clearing must empty the field and the controller together, bring back the full menu and hide
    // the clear action itself.
    view->clearAction()->trigger();
    QCOMPARE(view->searchField()->text(), QString());
    QCOMPARE(ControllerRegistry::instance().find<HomePageController>()->searchText(), QString());
    QCOMPARE(view->shownItems().size(), 76);
    QVERIFY(!view->clearAction()->isVisible());
}

void TstShellNative::homeMenuFollowsPermissionLevels_data()
{
    QTest::addColumn<QJsonObject>("permissions");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("sections");
    QTest::addColumn<int>("disabled");
    // A "menu" level of 2 removes an entry, while 1 keeps it on screen but disabled.
    const QJsonObject hidden{{"menu", 2}};
    const QJsonObject dimmed{{"menu", 1}};
    // One permission key can govern several entries: remittancesSent covers three, so 76 - 3 = 73,
    // and createBankAccount covers two, leaving 74.
    QTest::newRow("remittances hidden") << QJsonObject{{"remittancesSent", hidden}} << 73 << 6 << 0;
    QTest::newRow("bank account hidden") << QJsonObject{{"createBankAccount", hidden}} << 74 << 6 << 0;
    // The three keys take one entry each, which is the entire rates section, so its heading goes
    // as well: 73 entries in 5 sections.
    QTest::newRow("rates section gone")
        << QJsonObject{{"defaultRates", hidden}, {"tradingViewRates", hidden}, {"norvaltRateCenter", hidden}} << 73 << 5 << 0;
    // The same three entries as in the first row, now dimmed: the total stays 76 and 3 are
    // disabled.
    QTest::newRow("dimmed stays") << QJsonObject{{"remittancesSent", dimmed}} << 76 << 6 << 3;
    // Levels other than 1 and 2 leave an entry open.
    QTest::newRow("other level opens") << QJsonObject{{"defaultRates", QJsonObject{{"menu", 3}}}} << 76 << 6 << 0;
    // A bare number instead of an object holds no "menu" level, so it restricts nothing, even
    // though the number is 2.
    QTest::newRow("not an object") << QJsonObject{{"defaultRates", 2}} << 76 << 6 << 0;
}

void TstShellNative::homeMenuFollowsPermissionLevels()
{
    QFETCH(QJsonObject, permissions);
    QFETCH(int, tiles);
    QFETCH(int, sections);
    QFETCH(int, disabled);
    // In the profile reply the permissions are a string holding JSON text, not a nested object,
    // hence the extra serialization.
    serveProfile(QJsonObject{{"loginname", "ali"},
                             {"permissions", QString::fromUtf8(QJsonDocument(permissions).toJson(QJsonDocument::Compact))}});
    RootPage *page = openRoot();
    QVERIFY(page);
    DashboardMenuView *view = qobject_cast<HomePage *>(page->tabPage())->menuView();
    QCOMPARE(view->shownItems().size(), tiles);
    QCOMPARE(view->shownSectionTitles().size(), sections);
    int dimmedCount = 0;
    for (const DashboardMenuItem &item : view->shownItems())
        dimmedCount += item.enabled ? 0 : 1;
    QCOMPARE(dimmedCount, disabled);
    // The watch section never goes.
    QCOMPARE(view->shownSectionTitles().first(), QStringLiteral("Watch"));
}

void TstShellNative::dimmedTileIgnoresTaps()
{
    serveProfile(QJsonObject{{"loginname", "ali"}, {"permissions", R"({"defaultRates":{"menu":1}})"}});
    RootPage *page = openRoot();
    QVERIFY(page);
    DashboardMenuView *view = qobject_cast<HomePage *>(page->tabPage())->menuView();
    const DashboardMenuItem *tile = itemTitled(view, QStringLiteral("Default Rates"));
    QVERIFY(tile);
    QVERIFY(!tile->enabled);
    // clickTile succeeds because the tile is there to be clicked; that the tap did nothing shows
    // only in the unchanged route.
    QVERIFY(clickTile(view, QStringLiteral("Default Rates")));
    QCOMPARE(router.currentRoute(), ShellRoutes::rootPage);

    // The same click on an enabled tile does navigate, which proves that the unchanged route above
    // came from the dimming and not from a click that missed.
    QVERIFY(clickTile(view, QStringLiteral("Trade desk")));
    QCOMPARE(router.currentRoute(), TradingRoutes::dealAlertPage);
}

void TstShellNative::homeMenuOpensByKeyboard_data()
{
    // Keys from the search field: a key name, or "type:" and the text typed.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("route");
    // Down leaves the search field for the first entry of the grid, and Return opens the entry
    // that is current there.
    QTest::newRow("down to the first, enter") << QStringList{"Down", "Return"} << TradingRoutes::dealAlertPage;
    QTest::newRow("right to the next") << QStringList{"Down", "Right", "Return"} << TradingRoutes::tomanBalancePage;
    QTest::newRow("end of the menu") << QStringList{"Down", "End", "Return"} << ReportsRoutes::incomeExpense;
    // Letters typed while the grid has the focus go to the search, so a second Down is needed to
    // reach the filtered result.
    QTest::newRow("typed over the grid filters it")
        << QStringList{"Down", "type:confirmations", "Down", "Return"} << BanksRoutes::bankConfirmations;
    // The first Return only moves from the field to the match; the second one opens it. The route
    // check before each key would fail if the first had already navigated.
    QTest::newRow("enter in the field goes to the match")
        << QStringList{"type:income", "Return", "Return"} << ReportsRoutes::incomeExpense;
}

void TstShellNative::homeMenuOpensByKeyboard()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, route);
    RootPage *page = openRoot();
    QVERIFY(page);
    // A widget has keyboard focus only in the active window, so the focus checks and key presses
    // below need this wait.
    root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&root));
    DashboardMenuView *view = qobject_cast<HomePage *>(page->tabPage())->menuView();
    view->searchField()->setFocus();
    QVERIFY(view->searchField()->hasFocus());
    const QHash<QString, Qt::Key> keys{{"Down", Qt::Key_Down}, {"Right", Qt::Key_Right},
                                       {"End", Qt::Key_End}, {"Return", Qt::Key_Return}};
    for (const QString &step : std::as_const(steps)) {
        QVERIFY(QApplication::focusWidget());
        if (step.startsWith(QLatin1String("type:"))) {
            // mid(5) drops the "type:" prefix. The focus widget is looked up again for each
            // letter, because the first letter typed over the grid may move the focus.
            for (const QChar c : step.mid(5))
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        } else {
            // No key before the last may have left the root page; the step's name is printed if
            // one did.
            QVERIFY2(router.currentRoute() == ShellRoutes::rootPage, qPrintable(step));
            // A name missing from the table would silently give a zero key, so a new step name
            // needs its own entry in keys.
            QTest::keyClick(QApplication::focusWidget(), keys.value(step));
        }
    }
    QCOMPARE(router.currentRoute(), route);
    // Exactly one page on top of the root shows that the keys opened the entry once, not twice.
    QCOMPARE(router.history(), (QStringList{ShellRoutes::rootPage, route}));
}

void TstShellNative::everyHomeEntryShowsItsWholeLabel_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    QTest::newRow("English, wide") << "en" << 1280;
    QTest::newRow("English, narrow") << "en" << 900;
    QTest::newRow("Persian, wide") << "fa" << 1280;
    QTest::newRow("Persian, narrow") << "fa" << 900;
}

void TstShellNative::everyHomeEntryShowsItsWholeLabel()
{
    QFETCH(QString, locale);
    QFETCH(int, width);
    const bool rightToLeft = locale == QLatin1String("fa");
    // Language and direction are set before openRoot so that the page is built with them.
    LocalizationScope::instance()->setLocale(locale);
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QSize size = root.size();
    root.resize(width, 800);
    // A failing QVERIFY or QCOMPARE returns from the function at once, so the guard is what
    // restores the language, direction and size in that case. Later tests find tiles by their
    // English titles and would break without it.
    const auto restore = qScopeGuard([this, size] {
        LocalizationScope::instance()->setLocale(QStringLiteral("en"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        root.resize(size);
    });
    RootPage *page = openRoot();
    QVERIFY(page);
    QCOMPARE(page->titleLabel()->text(), AppLocalizations::of().home());
    DashboardMenuView *view = qobject_cast<HomePage *>(page->tabPage())->menuView();
    DashboardMenuGrid *grid = view->grid();
    QCOMPARE(grid->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Compact: several entries side by side.
    QVERIFY2(grid->columnCount() >= 2, qPrintable(QString::number(grid->columnCount())));
    const QList<QModelIndex> tiles = grid->tileIndexes();
    QCOMPARE(tiles.size(), 76);
    // Uses the delegate's own title font, not the grid's, so the height computed below matches the
    // lines as they are drawn.
    const int lineHeight = QFontMetrics(DashboardTileDelegate::titleFont(grid->font())).lineSpacing();
    // Breaking a title into lines can drop the space at the break, so both sides are compared
    // without spaces. The parameter is a copy because remove changes the string in place.
    const auto squeezed = [](QString text) { return text.remove(QLatin1Char(' ')); };
    for (const QModelIndex &tile : tiles) {
        const QString title = tile.data(Qt::DisplayRole).toString();
        QVERIFY(!title.trimmed().isEmpty());
        const QRect rect = grid->visualRect(tile);
        // QRect::right is the last pixel inside the rectangle: a tile at 0 with width 300 ends at
        // 299, hence the strict comparison with the viewport's width.
        QVERIFY2(rect.left() >= 0 && rect.right() < grid->viewport()->width(), qPrintable(title));
        // The whole title in the entry: every line shown, nothing elided.
        const QStringList lines = DashboardTileDelegate::titleLines(title, grid->font(), rect.width());
        QCOMPARE(squeezed(lines.join(QString())), squeezed(title));
        // The delegate may report more lines than fit, so their combined height is checked against
        // the tile as well.
        QVERIFY2(int(lines.size()) * lineHeight <= rect.height(), qPrintable(title));
        // The icon sits at the leading side.
        const QRect icon = QStyle::visualRect(grid->layoutDirection(), rect,
                                              DashboardTileDelegate::iconBoxRect(rect, grid->font(), title));
        // iconBoxRect gives the left-to-right position and visualRect mirrors it within the tile
        // for Persian. In a tile 200 wide at 0, an icon 40 wide at 10 moves to 150, so its centre
        // lies right of the tile's centre.
        QVERIFY2(rightToLeft ? icon.center().x() > rect.center().x() : icon.center().x() < rect.center().x(),
                 qPrintable(title));
    }
}

void TstShellNative::sideBarEntriesAreLabelledAndKeyboardReachable()
{
    RootPage *page = openRoot();
    QVERIFY(page);
    root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&root));
    const AppLocalizations &l10n = AppLocalizations::of();
    CustomBottomNav *nav = page->bottomNav();
    // Listed in side bar order, so each index is also the position of the entry it is compared
    // with.
    const QStringList labels{l10n.profile(), l10n.home(), l10n.more()};
    for (int i = 0; i < labels.size(); ++i) {
        QPushButton *entry = nav->item(i);
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->text(), labels.at(i));
        QVERIFY(!entry->icon().isNull());
        // Wide enough for its text: nothing cut.
        QVERIFY2(entry->width() >= entry->sizeHint().width(), qPrintable(labels.at(i)));
        QVERIFY(entry->focusPolicy() & Qt::TabFocus);
    }
    // A side bar beside the tab, not a bar under it.
    QVERIFY(nav->height() > nav->width());
    // The two widgets may have different parents, so both origins are mapped to the page before
    // their x positions are compared.
    QVERIFY(nav->mapTo(page, QPoint(0, 0)).x() < page->tabPage()->mapTo(page, QPoint(0, 0)).x());

    nav->item(1)->setFocus(Qt::TabFocusReason);
    // Arrow keys move the focus between entries; Return or Space on the focused entry then opens
    // its tab.
    QTest::keyClick(nav->item(1), Qt::Key_Down);
    QVERIFY(nav->item(2)->hasFocus());
    QTest::keyClick(nav->item(2), Qt::Key_Return);
    QVERIFY(qobject_cast<MorePage *>(page->tabPage()));
    QCOMPARE(page->titleLabel()->text(), l10n.more());
    QCOMPARE(nav->item(2)->property("selected").toBool(), true);
    // Two steps up, from More past Home to Profile. Each key is sent to the entry that should hold
    // the focus at that moment.
    QTest::keyClick(nav->item(2), Qt::Key_Up);
    QTest::keyClick(nav->item(1), Qt::Key_Up);
    QVERIFY(nav->item(0)->hasFocus());
    QTest::keyClick(nav->item(0), Qt::Key_Space);
    QVERIFY(qobject_cast<ProfilePage *>(page->tabPage()));
    QCOMPARE(page->titleLabel()->text(), l10n.profile());
}

void TstShellNative::bindingRoutesOpenFromTheMenu_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("route");
    // The first column is the English title used to find the tile, so a renamed menu entry has to
    // be changed here too.
    QTest::newRow("default rates") << "Default Rates" << RatesRoutes::ratesPage;
    QTest::newRow("trading view") << "TradingView Rates" << SystemRoutes::tradingView;
    QTest::newRow("rate center") << "Norvalt Rate Center" << SystemRoutes::rateCenter;
    QTest::newRow("deposits") << "Customer Bank Deposits" << BanksRoutes::customerBankDeposits;
    QTest::newRow("transaction numbers") << "Bank Transaction Numbers" << BanksRoutes::bankTransactionNumbers;
    QTest::newRow("confirmations") << "Bank Confirmations" << BanksRoutes::bankConfirmations;
    QTest::newRow("transfer requests") << "Bank Transfer Requests" << BanksRoutes::bankTransferRequests;
}

void TstShellNative::bindingRoutesOpenFromTheMenu()
{
    QFETCH(QString, title);
    QFETCH(QString, route);
    RootPage *page = openRoot();
    QVERIFY(page);
    DashboardMenuView *view = qobject_cast<HomePage *>(page->tabPage())->menuView();
    QVERIFY(clickTile(view, title));
    QCOMPARE(router.currentRoute(), route);
    // The new page is pushed over the root page and does not replace it, which is what lets back
    // return to the same page.
    QCOMPARE(router.history(), (QStringList{ShellRoutes::rootPage, route}));
    // Back on the home tab, nothing changed.
    QVERIFY(router.back());
    // view was obtained before the navigation, so this also relies on the root page staying alive
    // underneath the opened one.
    QCOMPARE(view->shownItems().size(), 76);
}

void TstShellNative::systemCatalogHolds17EntriesIn4Sections()
{
    // Read straight from the catalog with the permissions cleared by init, without opening a page:
    // 9 + 2 + 3 + 3 = 17.
    const QList<SystemMenuSection> sections = SystemMenuCatalog::filtered(*getIt.get<PermissionService>());
    QList<int> sizes;
    QStringList ids;
    for (const SystemMenuSection &section : sections) {
        sizes << int(section.items.size());
        ids << section.id;
    }
    QCOMPARE(ids, (QStringList{"general", "branch", "security", "prefs"}));
    QCOMPARE(sizes, (QList<int>{9, 2, 3, 3}));
    // Logout has to stay the final entry of the final section.
    QVERIFY(sections.last().items.last().kind == SystemMenuKind::logout);
    QCOMPARE(toString(SystemMenuKind::calendar), QStringLiteral("SystemMenuKind.calendar"));
}

void TstShellNative::systemCatalogHidesBranchSection()
{
    auto permissions = getIt.get<PermissionService>();
    // Both branch entries are hidden, so their section disappears and 17 - 2 = 15 entries remain.
    // The dimmed backup entry still counts, and changePassword stays because a plain 2 is not a
    // map with a "menu" level.
    permissions->permissions = QVariantMap{{"branchSettings", QVariantMap{{"menu", 2}}},
                                           {"branchUsers", QVariantMap{{"menu", 2}}},
                                           {"backupFile", QVariantMap{{"menu", 1}}},
                                           {"changePassword", 2}};
    QStringList ids;
    int count = 0;
    for (const SystemMenuSection &section : SystemMenuCatalog::filtered(*permissions)) {
        ids << section.id;
        count += int(section.items.size());
    }
    QCOMPARE(ids, (QStringList{"general", "security", "prefs"}));
    QCOMPARE(count, 15);
}

void TstShellNative::profileFailureSaysSoAndRetryLoads()
{
    // Replaces the default reply before the page opens, so the very first load is the one that
    // fails.
    app->server.setRoute("GET", path("/auth/user/profile"),
                         FakeReply::json(QJsonObject{{"message", "Profile service unavailable"}}, 500));
    RootPage *page = openRoot();
    QVERIFY(page);
    auto *controller = ControllerRegistry::instance().find<ProfilePageController>();
    // The version counts successful loads, so it is still 0 after the error.
    QCOMPARE(controller->profileVersion(), 0);
    QTest::mouseClick(page->bottomNav()->item(0), Qt::LeftButton);
    auto *profile = qobject_cast<ProfilePage *>(page->tabPage());
    QVERIFY(profile);
    // The menu stays, sign-out at hand, under the server's message and Retry.
    QVERIFY(profile->menuView()->isVisible());
    QTRY_VERIFY(profile->errorBanner()->isVisible());
    QCOMPARE(profile->errorBanner()->message(), QStringLiteral("Profile service unavailable"));

    // The server must answer properly before Retry is clicked, or the second load would fail like
    // the first.
    serveProfile(QJsonObject{{"loginname", "ali"}, {"fullname", "Ali Example"}});
    QTest::mouseClick(profile->errorBanner()->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(controller->profileVersion(), 1);
    QTRY_VERIFY(!profile->showsLoading());
    QVERIFY(!profile->errorBanner()->isVisible());
    QCOMPARE(profile->nameLabel()->text(), QStringLiteral("Ali Example"));
    // One request for the failed load and one for the retry: opening the Profile tab sent none of
    // its own.
    QCOMPARE(app->server.count("GET", path("/auth/user/profile")), 2);
}

void TstShellNative::profileLoadFillsPermissionsCalendarAndCash()
{
    auto settings = app->plugins.settings;
    // Starts at 0 so that finding 1 afterwards proves the value came from the profile's settings.
    settings->setValue(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey), 0);
    // One reply covers each thing the load spreads out: a blank name for the fallback, permissions
    // as JSON text, a calendar type for the settings store and a cash account whose aid, 12, must
    // end up under the Toman cash key.
    serveProfile(QJsonObject{{"loginname", "ali"},
                             {"fullname", "  "},
                             {"permissions", R"({"backupFile":{"menu":1}})"},
                             {"settings", QJsonObject{{"calendarType", 1}}},
                             {"cashes", QJsonArray{QJsonObject{{"aid", 12}, {"name", "Cash TMN"}}}}});
    RootPage *page = openRoot();
    QVERIFY(page);
    auto *controller = ControllerRegistry::instance().find<ProfilePageController>();
    QCOMPARE(controller->profileVersion(), 1);
    QCOMPARE(settings->values.value(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey)).toInt(), 1);
    QCOMPARE(settings->values.value(QString::fromLatin1(CashAccountResolver::kTomanCashAidKey)).toInt(), 12);
    QCOMPARE(getIt.get<PermissionService>()->getPermission("backupFile", "menu"), 1);

    QTest::mouseClick(page->bottomNav()->item(0), Qt::LeftButton);
    auto *profile = qobject_cast<ProfilePage *>(page->tabPage());
    QVERIFY(profile);
    QVERIFY(!profile->showsLoading());
    // A blank full name falls back to the login name.
    QCOMPARE(profile->nameLabel()->text(), QStringLiteral("ali"));
    QCOMPARE(profile->serverLabel()->text(), QStringLiteral("ali · ") + app->apiBase());
    const DashboardMenuItem *backup = itemTitled(profile->menuView(), QStringLiteral("Backup file"));
    QVERIFY(backup);
    // Level 1 for backupFile dims the tile in the profile menu just as it does on Home, and a tap
    // on it leaves the route alone.
    QVERIFY(!backup->enabled);
    QVERIFY(clickTile(profile->menuView(), QStringLiteral("Backup file")));
    QCOMPARE(router.currentRoute(), ShellRoutes::rootPage);
    const DashboardMenuItem *logout = itemTitled(profile->menuView(), QStringLiteral("Logout"));
    QVERIFY(logout && logout->destructive && logout->enabled);
    QVERIFY(clickTile(profile->menuView(), QStringLiteral("Calendar")));
    QCOMPARE(router.currentRoute(), SystemRoutes::calendar);
}

void TstShellNative::logoutAlwaysEndsOnLogin_data()
{
    QTest::addColumn<bool>("clearFails");
    QTest::newRow("server refuses") << false;
    QTest::newRow("cash account clear fails") << true;
}

void TstShellNative::logoutAlwaysEndsOnLogin()
{
    QFETCH(bool, clearFails);
    // In both rows the server refuses the logout. Signing out locally must not depend on its
    // answer, or the user would be stuck in the session.
    app->server.setRoute("POST", path("/auth/logout"), FakeReply::json(QJsonObject{{"message", "down"}}, 500));
    RootPage *page = openRoot();
    QVERIFY(page);
    auto *controller = ControllerRegistry::instance().find<ProfilePageController>();
    QPointer<ProfilePageController> guard(controller);
    // Swapped in only after openRoot, so the page opens and loads with the working store and the
    // failure strikes during logout alone.
    if (clearFails)
        getIt.registerSingleton<SettingsStorePlugin>(std::make_shared<FailingSettingsStore>());
    // The answer has to be registered first, since the confirmation appears while logout is
    // running.
    answerConfirm(true);
    TestApp::run(controller->logout());
    // Put back before any check: a failing QCOMPARE leaves the function, and the broken store
    // would then stay registered for the tests that follow.
    if (clearFails)
        getIt.registerSingleton<SettingsStorePlugin>(app->plugins.settings);
    QCOMPARE(router.currentRoute(), ShellRoutes::login);
    // Login is the sole history entry, so there is no earlier page to go back to after signing
    // out.
    QCOMPARE(router.history(), QStringList{ShellRoutes::login});
    QVERIFY(!app->session()->hasSession());
    // Checked only in the row with the working store, because the failing one throws instead of
    // removing the key.
    if (!clearFails)
        QVERIFY(!app->plugins.settings->values.contains(QString::fromLatin1(CashAccountResolver::kTomanCashAidKey)));
}

void TstShellNative::logoutDeclinedChangesNothing()
{
    RootPage *page = openRoot();
    QVERIFY(page);
    auto *controller = ControllerRegistry::instance().find<ProfilePageController>();
    answerConfirm(false);
    TestApp::run(controller->logout());
    QCOMPARE(router.currentRoute(), ShellRoutes::rootPage);
    // The flag must drop back to false after a refusal, not just after a completed logout.
    QVERIFY(!controller->loggingOut());
    QVERIFY(app->session()->hasSession());
}

void TstShellNative::hubFiltersAndOpensActions()
{
    // Set directly on the service because the hub opens here without the root page, so no profile
    // load supplies the levels.
    getIt.get<PermissionService>()->permissions =
        QVariantMap{{"receiveCash", QVariantMap{{"menu", 2}}}, {"payCash", QVariantMap{{"menu", 1}}}};
    QVERIFY(router.offAllNamed(ShellRoutes::cashChequeHub));
    QWidget *hub = router.currentPage();
    QVERIFY(hub->findChild<QLabel *>(QStringLiteral("hubHint")));
    QStringList routes;
    for (SystemTile *tile : hub->findChildren<SystemTile *>())
        routes << tile->property("route").toString();
    // The hidden receiveCash is gone and the dimmed payCash stays, leaving three of the tiles with
    // payCash first. The clicks below rely on this order.
    QCOMPARE(routes, (QStringList{CashChequeRoutes::payCash, CashChequeRoutes::receiveCheque, CashChequeRoutes::payCheque}));
    // Lets pending layout work finish, so the tiles have their final geometry when the mouse
    // clicks are sent to them.
    QApplication::processEvents();
    // The first tile is the dimmed payCash, so the click must leave the hub on screen; the second
    // one is enabled and opens its route.
    QTest::mouseClick(hub->findChildren<SystemTile *>().first(), Qt::LeftButton);
    QCOMPARE(router.currentRoute(), ShellRoutes::cashChequeHub);
    QTest::mouseClick(hub->findChildren<SystemTile *>().at(1), Qt::LeftButton);
    QCOMPARE(router.currentRoute(), CashChequeRoutes::receiveCheque);
}

void TstShellNative::moreTabSearchesAboutMenu()
{
    RootPage *page = openRoot();
    QVERIFY(page);
    QTest::mouseClick(page->bottomNav()->item(2), Qt::LeftButton);
    auto *more = qobject_cast<MorePage *>(page->tabPage());
    QVERIFY(more);
    QCOMPARE(more->menuView()->shownItems().size(), 7);
    // A partial word is enough: "Priv" narrows the 7 entries to the two whose titles contain it.
    QTest::keyClicks(more->menuView()->searchField(), QStringLiteral("Priv"));
    QCOMPARE(more->menuView()->shownTitles(), (QStringList{"Privacy & Security", "Privacy Policy"}));
    QVERIFY(clickTile(more->menuView(), QStringLiteral("Privacy Policy")));
    QCOMPARE(router.currentRoute(), AboutRoutes::privacy);
}

// Creates the QApplication before the test object, as its QWidget member requires. The moc include
// after it is needed because a class with Q_OBJECT is declared in a .cpp file, not in a header.
QTEST_MAIN(TstShellNative)
#include "tst_shell_native.moc"
