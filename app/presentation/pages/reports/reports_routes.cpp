#include "presentation/pages/reports/reports_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_binding.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_page.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_binding.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_page.h"
#include "presentation/pages/reports/income_expense/income_expense_binding.h"
#include "presentation/pages/reports/income_expense/income_expense_controller.h"
#include "presentation/pages/reports/income_expense/income_expense_page.h"

QList<RouteEntry> ReportsRoutes::entries()
{
    QList<RouteEntry> routes;
    // Balance changes, daily receipts and payments, income and expense.
    routes << pageRoute<AccountBalanceChangesPage, AccountBalanceChangesController, AccountBalanceChangesBinding,
                        PageControllerSource::bindingOrOwn>(accountBalanceChanges)
           << pageRoute<DailyReceiptsPaymentsPage, DailyReceiptsPaymentsController, DailyReceiptsPaymentsBinding,
                        PageControllerSource::bindingOrOwn>(dailyReceiptsPayments)
           << pageRoute<IncomeExpensePage, IncomeExpenseController, IncomeExpenseBinding,
                        PageControllerSource::bindingOrOwn>(incomeExpense);
    return routes;
}
