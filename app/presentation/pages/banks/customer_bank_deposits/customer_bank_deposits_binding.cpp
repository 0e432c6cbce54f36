/*
 * Gives the registry a factory that makes the deposits register's controller without a parent,
 * using replace rather than a plain registration.
 */
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_controller.h"

void CustomerBankDepositsBinding::dependencies()
{
    ControllerRegistry::instance().replace<CustomerBankDepositsController>(
        [] { return new CustomerBankDepositsController(); });
}
