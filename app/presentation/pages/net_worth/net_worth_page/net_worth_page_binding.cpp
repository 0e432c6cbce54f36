/*
 * Registers a factory that allocates a NetWorthController, through replace() so that an earlier
 * registration does not stay in use.
 */
#include "presentation/pages/net_worth/net_worth_page/net_worth_page_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/net_worth/net_worth_page/net_worth_controller.h"

void NetWorthPageBinding::dependencies()
{
    ControllerRegistry::instance().replace<NetWorthController>([] { return new NetWorthController(); });
}
