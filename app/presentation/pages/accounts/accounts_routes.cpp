/*
 * Builds the route entries for the account pages, tying each route name to a page, its controller
 * and a binding. Where types alone describe the route, the pageRoute template does the work. Three
 * routes share one page and differ by a mode value, so a local helper makes their entries.
 */
#include "presentation/pages/accounts/accounts_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_binding.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_controller.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_page.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_binding.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_page.h"
#include "presentation/pages/accounts/exchange_editor/exchange_editor_binding.h"
#include "presentation/pages/accounts/exchange_editor/exchange_editor_controller.h"
#include "presentation/pages/accounts/exchange_editor/exchange_editor_page.h"
#include "presentation/pages/accounts/create_other_account/create_other_account_binding.h"
#include "presentation/pages/accounts/create_other_account/create_other_account_page.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_binding.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_page.h"

namespace {
// The mode goes to the binding alone. The page factory captures nothing and makes the same page
// and controller types for each mode, so what sets these routes apart has to come through the
// binding.
RouteEntry otherAccountRoute(const QString &name, OtherAccountMode mode)
{
    return RouteEntry{name, []() -> QWidget * { return makePage<CreateOtherAccountPage, CreateOtherAccountController>(); },
                      std::make_shared<CreateOtherAccountBinding>(mode)};
}
} // namespace

QList<RouteEntry> AccountsRoutes::entries()
{
    // A page may stand in several rows: the fund box and liquidity routes differ only in name and
    // binding, as do customer creation and account details.
    return {
        pageRoute<CustomerEditorPage, CustomerEditorController, CreateCustomerBinding>(createCustomer),
        pageRoute<ExchangeEditorPage, ExchangeEditorController, ExchangeEditorBinding>(createExchange),
        pageRoute<CreateCashSafePage, CreateCashSafeController, CreateFundBoxBinding>(createFundBox),
        pageRoute<CreateCashSafePage, CreateCashSafeController, CreateLiquidityBinding>(createLiquidity),
        otherAccountRoute(createOtherAccount, OtherAccountMode::other),
        otherAccountRoute(createOtherAccounts, OtherAccountMode::others),
        otherAccountRoute(createEmployees, OtherAccountMode::employees),
        pageRoute<LinkedAccountsPage, LinkedAccountsController, LinkedAccountsBinding>(linkedAccounts),
        pageRoute<CustomerEditorPage, CustomerEditorController, CustomerEditorBinding>(
            accountDetails),
    };
}
