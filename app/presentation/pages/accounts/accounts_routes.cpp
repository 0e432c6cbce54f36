#include "presentation/pages/accounts/accounts_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/accounts/account_details/debtors_account_details_binding.h"
#include "presentation/pages/accounts/account_details/debtors_account_details_controller.h"
#include "presentation/pages/accounts/account_details/debtors_account_details_page.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_binding.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_page.h"
#include "presentation/pages/accounts/create_exchange/create_exchange_binding.h"
#include "presentation/pages/accounts/create_exchange/create_exchange_controller.h"
#include "presentation/pages/accounts/create_exchange/create_exchange_page.h"
#include "presentation/pages/accounts/create_other_account/create_other_account_binding.h"
#include "presentation/pages/accounts/create_other_account/create_other_account_page.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_binding.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_page.h"

namespace {
RouteEntry otherAccountRoute(const QString &name, OtherAccountMode mode)
{
    return RouteEntry{name, []() -> QWidget * { return makePage<CreateOtherAccountPage, CreateOtherAccountController>(); },
                      std::make_shared<CreateOtherAccountBinding>(mode)};
}
} // namespace

QList<RouteEntry> AccountsRoutes::entries()
{
    return {
        pageRoute<DebtorsAccountDetailsPage, DebtorsAccountDetailsController, CreateCustomerBinding>(createCustomer),
        pageRoute<CreateExchangePage, CreateExchangeController, CreateExchangeBinding>(createExchange),
        pageRoute<CreateCashSafePage, CreateCashSafeController, CreateFundBoxBinding>(createFundBox),
        pageRoute<CreateCashSafePage, CreateCashSafeController, CreateLiquidityBinding>(createLiquidity),
        otherAccountRoute(createOtherAccount, OtherAccountMode::other),
        otherAccountRoute(createOtherAccounts, OtherAccountMode::others),
        otherAccountRoute(createEmployees, OtherAccountMode::employees),
        pageRoute<LinkedAccountsPage, LinkedAccountsController, LinkedAccountsBinding>(linkedAccounts),
        pageRoute<DebtorsAccountDetailsPage, DebtorsAccountDetailsController, DebtorsAccountDetailsBinding>(
            accountDetails),
    };
}
