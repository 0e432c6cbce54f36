/*
 * Gives the controller registry a factory that makes a new pay-for-us list controller each time it
 * is called.
 */
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_controller.h"

void PayForUsListBinding::dependencies()
{
    ControllerRegistry::instance().replace<PayForUsListController>([] { return new PayForUsListController(); });
}
