/*
 * Registers a factory for the pay-cash controller, replacing the earlier registration; the
 * controller gets no initial number.
 */
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_controller.h"

void PayCashFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<PayCashFormController>([] { return new PayCashFormController(std::nullopt); });
}
