/*
 * Gives the controller registry a factory for the balance page's controller, which is created
 * without a parent object.
 */
#include "presentation/pages/trading/toman_balance/toman_balance_page_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_controller.h"

void TomanBalancePageBinding::dependencies()
{
    ControllerRegistry::instance().replace<TomanBalancePageController>(
        [] { return new TomanBalancePageController(); });
}
