/*
 * Puts a factory for the balances controller in the registry, replacing the entry for that type.
 */
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_controller.h"

void BankCashBalancesBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankCashBalancesController>([] { return new BankCashBalancesController(); });
}
