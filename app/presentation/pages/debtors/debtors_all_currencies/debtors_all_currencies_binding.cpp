/*
 * Hands the shared controller registry a factory and not a finished controller, so dependencies()
 * itself constructs nothing.
 */
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_controller.h"

void DebtorsAllCurrenciesBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<DebtorsAllCurrenciesController>(
        [] { return new DebtorsAllCurrenciesController(); });
}
