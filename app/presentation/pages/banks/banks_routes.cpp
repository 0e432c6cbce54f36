#include "presentation/pages/banks/banks_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/accounts/accounts_routes.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_binding.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"
#include "presentation/pages/banks/banks_list/banks_list_binding.h"
#include "presentation/pages/banks/banks_list/banks_list_controller.h"
#include "presentation/pages/banks/banks_list/banks_list_page.h"

QList<RouteEntry> BanksRoutes::entries()
{
    return {
        pageRoute<BanksListPage, BanksListController, BanksListBinding>(banksPage),
        pageRoute<BankAccountFormPage, BankAccountFormController, BankAccountFormBinding>(AccountsRoutes::createBank),
    };
}
