/*
 * Registers the cash trade form's controller; the prefill is read first and captured by value, so
 * the factory doesn't depend on this function's locals.
 */
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"
#include "presentation/shared/trades/trades_shared.h"

void CashBuySellFormBinding::dependencies()
{
    const std::optional<QVariantMap> prefill = tradeRoutePrefill();
    ControllerRegistry::instance().replace<CashBuySellFormController>(
        [prefill] { return new CashBuySellFormController(std::nullopt, prefill); });
}
