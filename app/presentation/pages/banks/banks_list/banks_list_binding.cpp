/*
 * Hands the controller registry a factory that builds a new, parentless accounts list controller
 * when called.
 */
#include "presentation/pages/banks/banks_list/banks_list_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/banks_list/banks_list_controller.h"

void BanksListBinding::dependencies()
{
    ControllerRegistry::instance().replace<BanksListController>([] { return new BanksListController(); });
}
