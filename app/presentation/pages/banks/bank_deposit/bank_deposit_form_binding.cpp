/*
 * Puts a factory for the bank deposit controller in the registry; each controller it builds starts
 * without an initial voucher number.
 */
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_deposit/bank_deposit_form_controller.h"

void BankDepositFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankDepositFormController>([] { return new BankDepositFormController(std::nullopt); });
}
