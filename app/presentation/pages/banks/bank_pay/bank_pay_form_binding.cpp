/*
 * Puts a factory in the controller registry that builds the bank pay controller with no initial
 * voucher number.
 */
#include "presentation/pages/banks/bank_pay/bank_pay_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"

void BankPayFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankPayFormController>([] { return new BankPayFormController(std::nullopt); });
}
