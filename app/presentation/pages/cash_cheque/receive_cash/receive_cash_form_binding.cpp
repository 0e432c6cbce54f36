/*
 * Registers a factory that builds the receive-cash controller with no initial voucher number.
 */
#include "presentation/pages/cash_cheque/receive_cash/receive_cash_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/cash_cheque/receive_cash/receive_cash_form_controller.h"

void ReceiveCashFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<ReceiveCashFormController>([] { return new ReceiveCashFormController(std::nullopt); });
}
