/*
 * Hands the registry a factory for the overall profit and loss controller, replacing the entry of
 * that type on each call.
 */
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"

void OverallProfitLossBinding::dependencies()
{
    ControllerRegistry::instance().replace<OverallProfitLossController>(
        [] { return new OverallProfitLossController(); });
}
