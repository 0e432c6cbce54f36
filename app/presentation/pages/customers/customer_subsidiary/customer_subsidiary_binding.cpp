/*
 * Puts a newly built CustomerSubsidiaryController into the controller registry through replace,
 * handing it a factory that takes no arguments.
 */
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_controller.h"

void CustomerSubsidiaryBinding::dependencies()
{
    ControllerRegistry::instance().replace<CustomerSubsidiaryController>(
        [] { return new CustomerSubsidiaryController(); });
}
