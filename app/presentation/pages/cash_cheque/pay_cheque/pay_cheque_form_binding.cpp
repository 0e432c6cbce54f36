/*
 * Registers a factory that builds the pay-cheque controller with no initial voucher number.
 */
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"

void PayChequeFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<PayChequeController>([] { return new PayChequeController(std::nullopt); });
}
