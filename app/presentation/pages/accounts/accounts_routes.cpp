#include "presentation/pages/accounts/accounts_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/accounts/account_details/debtors_account_details_binding.h"
#include "presentation/pages/accounts/account_details/debtors_account_details_controller.h"
#include "presentation/pages/accounts/account_details/debtors_account_details_page.h"
#include "presentation/pages/accounts/create_exchange/create_exchange_binding.h"
#include "presentation/pages/accounts/create_exchange/create_exchange_controller.h"
#include "presentation/pages/accounts/create_exchange/create_exchange_page.h"

QList<RouteEntry> AccountsRoutes::entries()
{
    return {
        pageRoute<DebtorsAccountDetailsPage, DebtorsAccountDetailsController, CreateCustomerBinding>(createCustomer),
        pageRoute<CreateExchangePage, CreateExchangeController, CreateExchangeBinding>(createExchange),
    };
}

RouteEntry AccountsRoutes::accountDetailsEntry(const QString &name)
{
    return pageRoute<DebtorsAccountDetailsPage, DebtorsAccountDetailsController, DebtorsAccountDetailsBinding>(name);
}
