/*
 * Lists the shell's routes, pairing each route name with what is needed to make its page. Splash,
 * login, root, home and profile name a page, a controller and a binding type, while the three hubs
 * need only a function that returns a widget. Home and profile are routes of their own here and
 * also tabs inside the root page.
 */
#include "presentation/pages/shell/shell_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/shell/home/home_page.h"
#include "presentation/pages/shell/home/home_page_binding.h"
#include "presentation/pages/shell/home/home_page_controller.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/pages/shell/login/login_page_binding.h"
#include "presentation/pages/shell/login/login_page_controller.h"
#include "presentation/pages/shell/ops_hub/ops_hub_page.h"
#include "presentation/pages/shell/profile/profile_page.h"
#include "presentation/pages/shell/profile/profile_page_binding.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"
#include "presentation/pages/shell/root/root_page.h"
#include "presentation/pages/shell/root/root_page_binding.h"
#include "presentation/pages/shell/root/root_page_controller.h"
#include "presentation/pages/shell/splash/splash_page.h"
#include "presentation/pages/shell/splash/splash_page_binding.h"
#include "presentation/pages/shell/splash/splash_page_controller.h"

QList<RouteEntry> ShellRoutes::entries()
{
    // The hub lambdas put off making a page until they are called, so building this list creates
    // no hub widget. Their return type is spelled out as QWidget * whatever pointer type
    // OpsHubPage returns.
    return {
        pageRoute<SplashPage, SplashPageController, SplashPageBinding>(splash),
        pageRoute<LoginPage, LoginPageController, LoginPageBinding>(login),
        pageRoute<RootPage, RootPageController, RootPageBinding>(rootPage),
        pageRoute<HomePage, HomePageController, HomePageBinding>(homePage),
        pageRoute<ProfilePage, ProfilePageController, ProfilePageBinding>(profilePage),
        RouteEntry{cashChequeHub, []() -> QWidget * { return OpsHubPage::cashCheque(); }},
        RouteEntry{bankOperationsHub, []() -> QWidget * { return OpsHubPage::bankOperations(); }},
        RouteEntry{receivePaymentOrdersHub, []() -> QWidget * { return OpsHubPage::receivePaymentOrders(); }},
    };
}
