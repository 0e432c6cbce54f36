#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/trading/common/trade_route_args.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"

void DoubleBuySellFormBinding::dependencies()
{
    // The controller reads the route's prefill itself.
    const std::optional<qint64> number = TradeBindingArgs::of(Router::instance().rawArguments()).number;
    ControllerRegistry::instance().replace<DoubleBuySellFormController>(
        [number] { return new DoubleBuySellFormController(number); });
}
