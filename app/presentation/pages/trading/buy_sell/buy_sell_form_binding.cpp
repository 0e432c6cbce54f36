#include "presentation/pages/trading/buy_sell/buy_sell_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_route_args.h"

void BuySellFormBinding::dependencies()
{
    const TradeBindingArgs args = TradeBindingArgs::of(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<BuySellFormController>(
        [args] { return new BuySellFormController(args.number, args.prefill); });
}
