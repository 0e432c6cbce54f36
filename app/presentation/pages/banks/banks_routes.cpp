/*
 * Builds the banks part of the route table. Each entry goes through the pageRoute template, which
 * ties a route name to a page type, the controller type that page works with and the binding that
 * registers the controller. The register pages also pass kRegister, so they can be built without
 * their binding having run; the other entries keep the template's default source. Nothing is
 * stored here: the list is made anew on each call and returned by value.
 */
#include "presentation/pages/banks/banks_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_binding.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_binding.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_controller.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_page.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_binding.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_page.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_binding.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_controller.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_page.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_binding.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_page.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_binding.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_page.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_binding.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_page.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_binding.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_controller.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_page.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_binding.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_controller.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_page.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_binding.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_controller.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_page.h"
#include "presentation/pages/banks/banks_list/banks_list_binding.h"
#include "presentation/pages/banks/banks_list/banks_list_controller.h"
#include "presentation/pages/banks/banks_list/banks_list_page.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_binding.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_controller.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_page.h"

namespace {
// A register page finds the controller its binding registered, or registers
// one of its own when it is built without the binding.
constexpr PageControllerSource kRegister = PageControllerSource::bindingOrOwn;
} // namespace

// Serves twelve routes, while names() lists eight. The other four are bankTransferRequest,
// createBank, bankChecks and bankCashBalances, so code that walks names() does not meet them,
// although they have entries here. The route names can be written without a prefix because the
// function is a member of the BanksRoutes namespace.
QList<RouteEntry> BanksRoutes::entries()
{
    // The three types of an entry belong together. For banksPage, BanksListBinding registers a
    // factory for BanksListController, and that is the type BanksListPage takes in its
    // constructor; a binding for another controller would leave the page without the one it needs.
    // The entries with kRegister are the same four names that registers() returns, so a new
    // register belongs in both places. The singular bankTransferRequest is the form and the plural
    // bankTransferRequests the register, which are easy to mix up when editing.
    return {
        pageRoute<BankDepositFormPage, BankDepositFormController, BankDepositFormBinding>(bankDeposit),
        pageRoute<BankPayFormPage, BankPayFormController, BankPayFormBinding>(bankPay),
        pageRoute<BankInterFormPage, BankInterFormController, BankInterFormBinding>(bankInter),
        pageRoute<BankTransferRequestFormPage, BankTransferRequestFormController, BankTransferRequestFormBinding>(
            bankTransferRequest),
        pageRoute<BankTransferRequestsPage, BankTransferRequestsController, BankTransferRequestsBinding, kRegister>(
            bankTransferRequests),
        pageRoute<CustomerBankDepositsPage, CustomerBankDepositsController, CustomerBankDepositsBinding, kRegister>(
            customerBankDeposits),
        pageRoute<BankTransactionNumbersPage, BankTransactionNumbersController, BankTransactionNumbersBinding, kRegister>(
            bankTransactionNumbers),
        pageRoute<BankConfirmationsPage, BankConfirmationsController, BankConfirmationsBinding, kRegister>(
            bankConfirmations),
        pageRoute<BanksListPage, BanksListController, BanksListBinding>(banksPage),
        pageRoute<BankAccountFormPage, BankAccountFormController, BankAccountFormBinding>(createBank),
        pageRoute<BankChecksListPage, BankChecksListController, BankChecksListBinding>(bankChecks),
        pageRoute<BankCashBalancesPage, BankCashBalancesController, BankCashBalancesBinding>(bankCashBalances),
    };
}
