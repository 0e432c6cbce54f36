/*
 * Hands the controller registry a factory, through replace(), that builds the daily report
 * controller without a parent.
 */
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_controller.h"

void DailyProfitLossBinding::dependencies()
{
    ControllerRegistry::instance().replace<DailyProfitLossController>([] { return new DailyProfitLossController(); });
}
