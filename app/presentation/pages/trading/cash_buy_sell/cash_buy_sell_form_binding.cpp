#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_route_args.h"

void CashBuySellFormBinding::dependencies()
{
    const TradeBindingArgs args = TradeBindingArgs::of(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<CashBuySellFormController>(
        [args] { return new CashBuySellFormController(args.number, args.prefill); });
}
