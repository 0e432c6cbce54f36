#include "presentation/pages/net_worth/net_worth_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_controller.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_page.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_page_binding.h"

QList<RouteEntry> NetWorthRoutes::entries()
{
    return {
        // The page makes its own controller when it is built without the binding.
        pageRoute<NetWorthPage, NetWorthController, NetWorthPageBinding, PageControllerSource::bindingOrOwn>(
            netWorthPage),
    };
}
