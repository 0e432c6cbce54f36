/*
 * Hands the controller registry a factory that builds a parentless customer-list controller, in
 * place of what that type had.
 */
#include "presentation/pages/customers/customer_list/customer_list_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/customers/customer_list/customer_list_controller.h"

void CustomerListBinding::dependencies()
{
    ControllerRegistry::instance().replace<CustomerListController>([] { return new CustomerListController(); });
}
