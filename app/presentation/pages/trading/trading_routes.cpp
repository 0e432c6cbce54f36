#include "presentation/pages/trading/trading_routes.h"

#include "presentation/pages/trading/buy_sell/buy_sell_form_binding.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_binding.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_page.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_binding.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_binding.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_binding.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_binding.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_page.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_binding.h"

QList<RouteEntry> TradingRoutes::entries()
{
    return {
        RouteEntry{dealAlertPage, []() -> QWidget * { return new DealAlertPage(); },
                   std::make_shared<DealAlertPageBinding>()},
        RouteEntry{tomanBalancePage, []() -> QWidget * { return new TomanBalancePage(); },
                   std::make_shared<TomanBalancePageBinding>()},
        RouteEntry{buySell, []() -> QWidget * { return new BuySellFormPage(); }, std::make_shared<BuySellFormBinding>()},
        RouteEntry{doubleBuySell, []() -> QWidget * { return new DoubleBuySellFormPage(); },
                   std::make_shared<DoubleBuySellFormBinding>()},
        RouteEntry{cashBuySell, []() -> QWidget * { return new CashBuySellFormPage(); },
                   std::make_shared<CashBuySellFormBinding>()},
        RouteEntry{dailyTransactions, []() -> QWidget * { return new ListOfDailyTransactionsPage(); },
                   std::make_shared<ListOfDailyTransactionsBinding>()},
        RouteEntry{doubleTrades, []() -> QWidget * { return new ListOfDoubleTradesPage(); },
                   std::make_shared<ListOfDoubleTradesBinding>()},
    };
}
