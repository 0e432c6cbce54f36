#include "presentation/pages/shell/shell_routes.h"

#include "presentation/pages/shell/home/home_page.h"
#include "presentation/pages/shell/home/home_page_binding.h"
#include "presentation/pages/shell/login/login_page.h"
#include "presentation/pages/shell/login/login_page_binding.h"
#include "presentation/pages/shell/ops_hub/ops_hub_page.h"
#include "presentation/pages/shell/profile/profile_page.h"
#include "presentation/pages/shell/profile/profile_page_binding.h"
#include "presentation/pages/shell/root/root_page.h"
#include "presentation/pages/shell/root/root_page_binding.h"
#include "presentation/pages/shell/splash/splash_page.h"
#include "presentation/pages/shell/splash/splash_page_binding.h"

QList<RouteEntry> ShellRoutes::entries()
{
    return {
        RouteEntry{splash, []() -> QWidget * { return new SplashPage(); }, std::make_shared<SplashPageBinding>()},
        RouteEntry{login, []() -> QWidget * { return new LoginPage(); }, std::make_shared<LoginPageBinding>()},
        RouteEntry{rootPage, []() -> QWidget * { return new RootPage(); }, std::make_shared<RootPageBinding>()},
        RouteEntry{homePage, []() -> QWidget * { return new HomePage(); }, std::make_shared<HomePageBinding>()},
        RouteEntry{profilePage, []() -> QWidget * { return new ProfilePage(); }, std::make_shared<ProfilePageBinding>()},
        RouteEntry{cashChequeHub, []() -> QWidget * { return OpsHubPage::cashCheque(); }},
        RouteEntry{bankOperationsHub, []() -> QWidget * { return OpsHubPage::bankOperations(); }},
        RouteEntry{receivePaymentOrdersHub, []() -> QWidget * { return OpsHubPage::receivePaymentOrders(); }},
    };
}
