#include "feature_pages_plugin.h"

#include "presentation/pages/about/about_routes.h"
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"
#include "presentation/pages/orders/orders_routes.h"
#include "presentation/pages/remittances/remittances_routes.h"
#include "presentation/pages/trading/trading_routes.h"

// Each area of the module lists its own entries.
QList<RouteEntry> FeaturePagesPlugin::routes()
{
    return TradingRoutes::entries() + RemittancesRoutes::entries() + CashChequeRoutes::entries()
           + OrdersRoutes::entries() + AboutRoutes::entries();
}
