/*
 * Keeps the selected tab and the title for RootPage, which redraws on changed() and takes the
 * tab's page from the factory list. Selecting a tab clears the menu searches, then sets the title,
 * then the index. The profile controller must be registered before onInit() runs, since it is
 * fetched there.
 */
#include "presentation/pages/shell/root/root_page_controller.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/page_factory.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/shell/home/home_page.h"
#include "presentation/pages/shell/home/home_page_controller.h"
#include "presentation/pages/shell/more/more_page.h"
#include "presentation/pages/shell/profile/profile_page.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"

// The title has to match the starting index 1, which is the home entry of the list.
RootPageController::RootPageController(QObject *parent)
    : PageController(parent)
    , m_appBarTitle(AppLocalizations::of().home())
{
}

void RootPageController::onInit()
{
    PageController::onInit();
    // Making the profile controller starts its one profile load.
    ControllerRegistry::instance().find<ProfilePageController>();
}

void RootPageController::selectPage(int index)
{
    // Stays home when no tab has the given index.
    BottomNavigationType type = BottomNavigationType::home;
    for (BottomNavigationType candidate : kBottomNavigationTypes) {
        if (tabIndex(candidate) == index) {
            type = candidate;
            break;
        }
    }
    const AppLocalizations &l10n = AppLocalizations::of();
    _clearMenuSearches();
    const int position = int(type);
    // Enum value 0 gives the profile title, 1 home and anything above more. The call emits
    // changed() itself, so listeners see the new title with the old index first, and the new index
    // with the second signal.
    setAppBarTitle(position > 1 ? l10n.more() : position > 0 ? l10n.home() : l10n.profile());
    m_currentIndex = index;
    emit changed();
}

void RootPageController::setAppBarTitle(const QString &title)
{
    m_appBarTitle = title;
    emit changed();
}

const QList<QPair<BottomNavigationType, RootPageController::PageFactory>> &RootPageController::bottomNavigationMap()
{
    // Filled on the first call and then kept. Only the factories are kept: RootPage calls one each
    // time it switches to a tab.
    if (m_bottomNavigationMap.isEmpty()) {
        m_bottomNavigationMap = {
            {BottomNavigationType::profile, [] { return static_cast<QWidget *>(makePage<ProfilePage, ProfilePageController>()); }},
            {BottomNavigationType::home, [] { return static_cast<QWidget *>(makePage<HomePage, HomePageController>()); }},
            {BottomNavigationType::more, [] { return static_cast<QWidget *>(new MorePage); }},
        };
    }
    return m_bottomNavigationMap;
}

void RootPageController::_clearMenuSearches()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Checked first so that find() is not asked for a controller nobody has registered.
    if (registry.isRegistered<HomePageController>())
        registry.find<HomePageController>()->setSearchText(QString());
    if (registry.isRegistered<ProfilePageController>())
        registry.find<ProfilePageController>()->setSearchText(QString());
    if (registry.isRegistered<MorePageController>())
        registry.find<MorePageController>()->setSearchText(QString());
}
