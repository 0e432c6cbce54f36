/*
 * Hands remittReplace a factory that builds the form controller with std::nullopt, so the factory
 * itself names no voucher number.
 */
#include "presentation/pages/remittances/send_remittance/send_remittance_form_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"

void SendRemittanceFormBinding::dependencies()
{
    remittReplace<SendRemittanceFormController>([] { return new SendRemittanceFormController(std::nullopt); });
}
