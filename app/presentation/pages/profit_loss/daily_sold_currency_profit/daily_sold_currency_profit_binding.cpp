/*
 * Gives the registry a factory instead of a ready object; the controller it builds has no parent,
 * so no QObject owner deletes it.
 */
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_controller.h"

void DailySoldCurrencyProfitBinding::dependencies()
{
    ControllerRegistry::instance().replace<DailySoldCurrencyProfitController>(
        [] { return new DailySoldCurrencyProfitController(); });
}
