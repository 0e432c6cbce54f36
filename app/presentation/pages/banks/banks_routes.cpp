#include "presentation/pages/banks/banks_routes.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/page_factory.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_binding.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_page.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_binding.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_page.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_binding.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_page.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_binding.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_controller.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_page.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_binding.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_controller.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_page.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_binding.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_controller.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_page.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_binding.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_controller.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_page.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_binding.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_controller.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_page.h"

#include <memory>

namespace {
// A register page finds the controller its binding registered, or registers
// one of its own when it is built without the binding.
template<typename Page, typename Controller, typename PageBinding>
RouteEntry registerRoute(const QString &name)
{
    return RouteEntry{name,
                      []() -> QWidget * { return new Page(ControllerRegistry::instance().findOrPut<Controller>()); },
                      std::make_shared<PageBinding>()};
}
} // namespace
#include "presentation/pages/accounts/accounts_routes.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_binding.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_binding.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_controller.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_page.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_binding.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_page.h"
#include "presentation/pages/banks/banks_list/banks_list_binding.h"
#include "presentation/pages/banks/banks_list/banks_list_controller.h"
#include "presentation/pages/banks/banks_list/banks_list_page.h"
#include "presentation/pages/reports/reports_routes.h"
#include "presentation/pages/transfers/transfers_routes.h"

QList<RouteEntry> BanksRoutes::entries()
{
    return {
        pageRoute<BankDepositFormPage, BankDepositFormController, BankDepositFormBinding>(bankDeposit),
        pageRoute<BankPayFormPage, BankPayFormController, BankPayFormBinding>(bankPay),
        pageRoute<BankInterFormPage, BankInterFormController, BankInterFormBinding>(bankInter),
        pageRoute<BankTransferRequestFormPage, BankTransferRequestFormController, BankTransferRequestFormBinding>(
            TransfersRoutes::bankTransferRequest),
        registerRoute<BankTransferRequestsPage, BankTransferRequestsController, BankTransferRequestsBinding>(
            bankTransferRequests),
        registerRoute<CustomerBankDepositsPage, CustomerBankDepositsController, CustomerBankDepositsBinding>(
            customerBankDeposits),
        registerRoute<BankTransactionNumbersPage, BankTransactionNumbersController, BankTransactionNumbersBinding>(
            bankTransactionNumbers),
        registerRoute<BankConfirmationsPage, BankConfirmationsController, BankConfirmationsBinding>(bankConfirmations),
        pageRoute<BanksListPage, BanksListController, BanksListBinding>(banksPage),
        pageRoute<BankAccountFormPage, BankAccountFormController, BankAccountFormBinding>(AccountsRoutes::createBank),
        pageRoute<BankChecksListPage, BankChecksListController, BankChecksListBinding>(AccountsRoutes::bankChecks),
        pageRoute<BankCashBalancesPage, BankCashBalancesController, BankCashBalancesBinding>(
            ReportsRoutes::bankCashBalances),
    };
}
