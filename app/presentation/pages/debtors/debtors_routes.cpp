/*
 * Builds the debtors section's part of the route table. Each entry ties a route name to a page
 * type, the controller type it shows and the binding that registers that controller. The entries
 * are built afresh on every call and handed over by value, so nothing is shared between callers.
 */
#include "presentation/pages/debtors/debtors_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/debtors/account_balance/debtors_account_balance_binding.h"
#include "presentation/pages/debtors/account_balance/debtors_account_balance_controller.h"
#include "presentation/pages/debtors/account_balance/debtors_account_balance_page.h"
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_binding.h"
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_controller.h"
#include "presentation/pages/debtors/debtors_all_currencies/debtors_all_currencies_page.h"
#include "presentation/pages/debtors/debtors_list/debtors_creditors_list_controller.h"
#include "presentation/pages/debtors/debtors_list/debtors_list_binding.h"
#include "presentation/pages/debtors/debtors_list/debtors_list_page.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_binding.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_controller.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_page.h"

QList<RouteEntry> DebtorsRoutes::entries()
{
    // debtorsPage and debtorsList open the same list page with the same controller and binding, so
    // a change to one entry normally belongs in the other too. The remaining names have a page of
    // their own.
    return {
        pageRoute<DebtorsListPage, DebtorsCreditorsListController, DebtorsListBinding>(debtorsPage),
        pageRoute<DebtorsListPage, DebtorsCreditorsListController, DebtorsListBinding>(debtorsList),
        pageRoute<DebtorsSummaryPage, DebtorsSummaryController, DebtorsSummaryBinding>(debtorsSummary),
        pageRoute<DebtorsAllCurrenciesPage, DebtorsAllCurrenciesController, DebtorsAllCurrenciesBinding>(
            debtorsAllCurrencies),
        pageRoute<DebtorsAccountBalancePage, DebtorsAccountBalanceController, DebtorsAccountBalanceBinding>(
            accountBalance),
    };
}
