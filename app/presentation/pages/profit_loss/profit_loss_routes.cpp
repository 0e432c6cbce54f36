/*
 * Lists the routes of the profit and loss section. Each entry ties a route name to a page type,
 * the controller type it shows and the binding that registers that controller. All entries share
 * one rule for where the controller comes from, so no page here has to be given one by its caller.
 * The table holds no state and opens nothing itself; the list goes to whoever collects routes.
 */
#include "presentation/pages/profit_loss/profit_loss_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_binding.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_controller.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_page.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_binding.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_controller.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_page.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_binding.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_controller.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_page.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_binding.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_page.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_binding.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_controller.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_binding.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_binding.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_page.h"

// Builds the list anew at each call and returns it by value, so a caller may change its copy
// without touching the others. A new report needs one more entry with its own page, controller and
// binding.
QList<RouteEntry> ProfitLossRoutes::entries()
{
    // Each page takes the controller its binding registered, or makes one.
    constexpr auto own = PageControllerSource::bindingOrOwn;
    // The template arguments go in the order page, controller, binding, source. The names
    // profitLossPage and dailyPl carry the same three types, so both open the daily report and a
    // change to DailyProfitLossPage shows under both.
    return {
        pageRoute<DailyProfitLossPage, DailyProfitLossController, DailyProfitLossBinding, own>(profitLossPage),
        pageRoute<OverallProfitLossPage, OverallProfitLossController, OverallProfitLossBinding, own>(overallPl),
        pageRoute<DailyProfitLossPage, DailyProfitLossController, DailyProfitLossBinding, own>(dailyPl),
        pageRoute<MonthlyProfitLossPage, MonthlyProfitLossController, MonthlyProfitLossBinding, own>(monthlyPl),
        pageRoute<PartnersProfitLossPage, PartnersProfitLossController, PartnersProfitLossBinding, own>(partnersPl),
        pageRoute<DailySoldCurrencyProfitPage, DailySoldCurrencyProfitController, DailySoldCurrencyProfitBinding, own>(
            dailySoldProfit),
        pageRoute<EconomicTradesProfitPage, EconomicTradesProfitController, EconomicTradesProfitBinding, own>(
            economicTrades),
        pageRoute<ForexTransactionsSummaryPage, ForexTransactionsSummaryController, ForexTransactionsSummaryBinding,
                  own>(forexSummary),
    };
}
