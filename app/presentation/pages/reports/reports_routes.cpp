/*
 * Builds the list of report routes, tying each name to a page, a controller and a binding. Most
 * reports go through the shared pageRoute template, while the two balance sheets use a local
 * helper because they share one controller class and need a tag to stay apart. Building the list
 * creates the bindings of the balance sheets but not their pages; those are made when the route's
 * function is called.
 */
#include "presentation/pages/reports/reports_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_binding.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_page.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_binding.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_controller.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_page.h"
#include "presentation/pages/reports/balance_sheet/detailed_balance_sheet_binding.h"
#include "presentation/pages/reports/balance_sheet/detailed_balance_sheet_page.h"
#include "presentation/pages/reports/capital/capital_binding.h"
#include "presentation/pages/reports/capital/capital_controller.h"
#include "presentation/pages/reports/capital/capital_page.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_binding.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_page.h"
#include "presentation/pages/reports/income_expense/income_expense_binding.h"
#include "presentation/pages/reports/income_expense/income_expense_controller.h"
#include "presentation/pages/reports/income_expense/income_expense_page.h"
#include "presentation/pages/reports/trial_balance/trial_balance_binding.h"
#include "presentation/pages/reports/trial_balance/trial_balance_controller.h"
#include "presentation/pages/reports/trial_balance/trial_balance_page.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"

namespace {
// Shared by the pageRoute entries below, so they all obtain their controller in the same way.
constexpr auto kOwn = PageControllerSource::bindingOrOwn;

// The two balance sheets keep their controllers under tags of their own, so
// both can be open at once.
template<typename Page, typename PageBinding>
RouteEntry balanceSheetRoute(const QString &name, bool detailed)
{
    // Joins the name, a function that makes the page and a binding object. The function runs after
    // this helper has returned, which is why it captures the flag by value.
    return RouteEntry{name,
                      [detailed]() -> QWidget * {
                          // The tag and the constructor argument below come from the same flag and
                          // must agree; otherwise a sheet could be handed the controller of the
                          // other kind.
                          const QString tag = detailed ? BalanceSheetController::detailedTag
                                                       : BalanceSheetController::mainTag;
                          const std::function<BalanceSheetController *()> make = [detailed] {
                              return new BalanceSheetController(detailed);
                          };
                          // Page must be constructible from a BalanceSheetController pointer,
                          // which is what lets one template serve both sheets.
                          return new Page(plCtrl<BalanceSheetController>(make, tag));
                      },
                      std::make_shared<PageBinding>()};
}
} // namespace

// A new report needs an entry here. For a balance sheet, the page, the binding and the flag have
// to match: false goes with the main sheet, true with the detailed one.
QList<RouteEntry> ReportsRoutes::entries()
{
    return {
        pageRoute<TrialBalancePage, TrialBalanceController, TrialBalanceBinding, kOwn>(trialBalance),
        balanceSheetRoute<BalanceSheetPage, BalanceSheetBinding>(balanceSheet, false),
        balanceSheetRoute<DetailedBalanceSheetPage, DetailedBalanceSheetBinding>(detailedBalanceSheet, true),
        pageRoute<CapitalPage, CapitalController, CapitalBinding, kOwn>(capital),
        pageRoute<AccountBalanceChangesPage, AccountBalanceChangesController, AccountBalanceChangesBinding, kOwn>(
            accountBalanceChanges),
        pageRoute<DailyReceiptsPaymentsPage, DailyReceiptsPaymentsController, DailyReceiptsPaymentsBinding, kOwn>(
            dailyReceiptsPayments),
        pageRoute<IncomeExpensePage, IncomeExpenseController, IncomeExpenseBinding, kOwn>(incomeExpense),
    };
}
