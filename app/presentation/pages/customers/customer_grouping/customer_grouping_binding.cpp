/*
 * Replaces the registered customer-groups controller with one made by a factory, which holds its
 * own copy of the create flag and so does not depend on this binding staying alive.
 */
#include "presentation/pages/customers/customer_grouping/customer_grouping_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/customers/customer_grouping/customer_grouping_controller.h"

void CustomerGroupingBinding::dependencies()
{
    const bool openCreate = m_openCreate;
    ControllerRegistry::instance().replace<CustomerGroupingController>(
        [openCreate] { return new CustomerGroupingController(openCreate); });
}
