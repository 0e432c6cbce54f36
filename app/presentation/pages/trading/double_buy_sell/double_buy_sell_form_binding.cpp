/*
 * Hands the controller registry a factory for a double trade controller that starts without a
 * voucher id, replacing any earlier registration.
 */
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"

void DoubleBuySellFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<DoubleBuySellFormController>(
        [] { return new DoubleBuySellFormController(std::nullopt); });
}
