/*
 * Joins the route entries of the sixteen feature areas into the one list the module offers. The
 * areas know nothing of each other here; this file is where they meet.
 */
#include "feature_pages_plugin.h"

#include "presentation/pages/about/about_routes.h"
#include "presentation/pages/accounts/accounts_routes.h"
#include "presentation/pages/banks/banks_routes.h"
#include "presentation/pages/cash_cheque/cash_cheque_routes.h"
#include "presentation/pages/customers/customers_routes.h"
#include "presentation/pages/debtors/debtors_routes.h"
#include "presentation/pages/journal/journal_routes.h"
#include "presentation/pages/net_worth/net_worth_routes.h"
#include "presentation/pages/orders/orders_routes.h"
#include "presentation/pages/profit_loss/profit_loss_routes.h"
#include "presentation/pages/rates/rates_routes.h"
#include "presentation/pages/remittances/remittances_routes.h"
#include "presentation/pages/reports/reports_routes.h"
#include "presentation/pages/statement/statement_routes.h"
#include "presentation/pages/trading/trading_routes.h"
#include "presentation/pages/transfers/transfers_routes.h"

// Each area of the module lists its own entries.
QList<RouteEntry> FeaturePagesPlugin::routes()
{
    // Joining keeps the order written here, trading first and profit and loss last, and filters
    // nothing, so an entry listed by two areas would appear twice. A new area needs its include
    // and a term in this sum; without the term its pages are missing from the module's routes.
    return TradingRoutes::entries() + RemittancesRoutes::entries() + CashChequeRoutes::entries()
           + BanksRoutes::entries() + AboutRoutes::entries() + TransfersRoutes::entries()
           + DebtorsRoutes::entries() + StatementRoutes::entries() + AccountsRoutes::entries()
           + RatesRoutes::entries() + CustomersRoutes::entries() + OrdersRoutes::entries()
           + NetWorthRoutes::entries() + JournalRoutes::entries() + ReportsRoutes::entries()
           + ProfitLossRoutes::entries();
}
