/*
 * Registers how to make the default rates controller, replacing an earlier registration whenever
 * dependencies() runs.
 */
#include "presentation/pages/rates/default_rates/default_rates_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/rates/default_rates/default_rates_controller.h"

void DefaultRatesBinding::dependencies()
{
    ControllerRegistry::instance().replace<DefaultRatesController>([] { return new DefaultRatesController(); });
}
