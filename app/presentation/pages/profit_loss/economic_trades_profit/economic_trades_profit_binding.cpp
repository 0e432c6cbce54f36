/*
 * Registers a factory that replaces the registry's economic trades profit controller, so the next
 * opening does not reuse an earlier one's state.
 */
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_controller.h"

void EconomicTradesProfitBinding::dependencies()
{
    ControllerRegistry::instance().replace<EconomicTradesProfitController>(
        [] { return new EconomicTradesProfitController(); });
}
