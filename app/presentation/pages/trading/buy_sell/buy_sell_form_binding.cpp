/*
 * Puts a new buy/sell controller into the registry, with no voucher number and with the route's
 * prefill, which is read up front and captured by value.
 */
#include "presentation/pages/trading/buy_sell/buy_sell_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/shared/trades/trades_shared.h"

void BuySellFormBinding::dependencies()
{
    const std::optional<QVariantMap> prefill = tradeRoutePrefill();
    ControllerRegistry::instance().replace<BuySellFormController>(
        [prefill] { return new BuySellFormController(std::nullopt, prefill); });
}
