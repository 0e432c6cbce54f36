#include "presentation/pages/system/system_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/system/create_currency/create_currency_binding.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"

QList<RouteEntry> SystemRoutes::entries()
{
    return {
        pageRoute<CreateCurrencyPage, CreateCurrencyController, CreateCurrencyBinding>(createCurrency),
    };
}
