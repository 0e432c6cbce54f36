/*
 * Registers a factory that builds the receive-cheque controller with no initial voucher number.
 */
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"

void ReceiveChequeFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<ReceiveChequeController>([] { return new ReceiveChequeController(std::nullopt); });
}
