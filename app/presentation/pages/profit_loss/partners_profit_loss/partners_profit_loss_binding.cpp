/*
 * Hands the controller registry a factory, through replace(), that builds the partners' profit and
 * loss controller without a parent.
 */
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_controller.h"

void PartnersProfitLossBinding::dependencies()
{
    ControllerRegistry::instance().replace<PartnersProfitLossController>(
        [] { return new PartnersProfitLossController(); });
}
