#include "presentation/pages/system/system_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/system/create_currency/create_currency_binding.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_binding.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"

QList<RouteEntry> SystemRoutes::entries()
{
    return {
        pageRoute<OperationalCurrenciesPage, OperationalCurrenciesController, OperationalCurrenciesBinding>(
            operationalCurrencies),
        pageRoute<CreateCurrencyPage, CreateCurrencyController, CreateCurrencyBinding>(createCurrency),
    };
}
