/*
 * Hands the registry, through replace(), a function that makes the controller instead of a
 * ready-made object.
 */
#include "presentation/pages/reports/trial_balance/trial_balance_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/reports/trial_balance/trial_balance_controller.h"

void TrialBalanceBinding::dependencies()
{
    ControllerRegistry::instance().replace<TrialBalanceController>([] { return new TrialBalanceController(); });
}
