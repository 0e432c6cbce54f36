/*
 * Puts a factory in the controller registry that builds the controller of the bank transaction
 * numbers register, which needs no arguments.
 */
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_controller.h"

void BankTransactionNumbersBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankTransactionNumbersController>(
        [] { return new BankTransactionNumbersController(); });
}
