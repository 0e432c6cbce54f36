/*
 * Passes the registry a factory for the controller with no tag, so its type alone identifies it.
 */
#include "presentation/pages/reports/capital/capital_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/reports/capital/capital_controller.h"

void CapitalBinding::dependencies()
{
    ControllerRegistry::instance().replace<CapitalController>([] { return new CapitalController(); });
}
