#include "presentation/pages/profit_loss/profit_loss_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_binding.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_binding.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_binding.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_page.h"

QList<RouteEntry> ProfitLossRoutes::entries()
{
    // A page built without its binding makes its own controller.
    constexpr auto own = PageControllerSource::bindingOrOwn;
    return {
        pageRoute<DailyProfitLossPage, DailyProfitLossController, DailyProfitLossBinding, own>(profitLossPage),
        pageRoute<OverallProfitLossPage, OverallProfitLossController, OverallProfitLossBinding, own>(overallPl),
        pageRoute<DailyProfitLossPage, DailyProfitLossController, DailyProfitLossBinding, own>(dailyPl),
        pageRoute<MonthlyProfitLossPage, MonthlyProfitLossController, MonthlyProfitLossBinding, own>(monthlyPl),
    };
}
