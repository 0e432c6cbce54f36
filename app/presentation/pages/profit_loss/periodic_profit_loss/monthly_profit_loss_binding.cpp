/*
 * Hands the controller registry a factory, through replace(), that builds the monthly report
 * controller without a parent.
 */
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_controller.h"

void MonthlyProfitLossBinding::dependencies()
{
    ControllerRegistry::instance().replace<MonthlyProfitLossController>([] { return new MonthlyProfitLossController(); });
}
