/*
 * Puts a factory for the bank-to-bank controller in the registry; each controller it builds starts
 * without an initial voucher number.
 */
#include "presentation/pages/banks/bank_inter/bank_inter_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"

void BankInterFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankInterFormController>([] { return new BankInterFormController(std::nullopt); });
}
