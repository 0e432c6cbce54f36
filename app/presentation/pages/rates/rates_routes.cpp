/*
 * Ties the default rates route name to its page, controller and binding, giving the route table
 * the one entry of this area.
 */
#include "presentation/pages/rates/rates_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/rates/default_rates/default_rates_binding.h"
#include "presentation/pages/rates/default_rates/default_rates_controller.h"
#include "presentation/pages/rates/default_rates/default_rates_page.h"

QList<RouteEntry> RatesRoutes::entries()
{
    return {
        pageRoute<DefaultRatesPage, DefaultRatesController, DefaultRatesBinding>(ratesPage),
    };
}
