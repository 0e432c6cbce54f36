/*
 * Builds the table that ties each trading route name to the page, controller and binding that
 * serve it. The entries come from the pageRoute template, which takes the three classes as
 * template arguments and the route name as its call argument. Because the template is instantiated
 * here, the headers of all these classes are included here. The list is returned by value and
 * nothing is kept between calls.
 */
#include "presentation/pages/trading/trading_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_binding.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_binding.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_page.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_binding.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_binding.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_binding.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_binding.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_controller.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_page.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_binding.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_controller.h"

// A new screen needs its three headers above and one entry in this list. The route names are
// written without a qualifier because they are found in the scope of TradingRoutes.
QList<RouteEntry> TradingRoutes::entries()
{
    // The template arguments go in the order page, controller, binding, and the three must belong
    // to the same screen, since each entry names its own set.
    return {
        pageRoute<DealAlertPage, DealAlertPageController, DealAlertPageBinding>(dealAlertPage),
        pageRoute<TomanBalancePage, TomanBalancePageController, TomanBalancePageBinding>(tomanBalancePage),
        pageRoute<BuySellFormPage, BuySellFormController, BuySellFormBinding>(buySell),
        pageRoute<DoubleBuySellFormPage, DoubleBuySellFormController, DoubleBuySellFormBinding>(doubleBuySell),
        pageRoute<CashBuySellFormPage, CashBuySellFormController, CashBuySellFormBinding>(cashBuySell),
        pageRoute<ListOfDailyTransactionsPage, ListOfDailyTransactionsController, ListOfDailyTransactionsBinding>(dailyTransactions),
        pageRoute<ListOfDoubleTradesPage, ListOfDoubleTradesController, ListOfDoubleTradesBinding>(doubleTrades),
    };
}
