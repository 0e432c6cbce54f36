/*
 * Registers the receive-remittance controller through remittReplace, with no initial number, so
 * that no stored voucher is asked for.
 */
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"

void ReceiveRemittanceFormBinding::dependencies()
{
    remittReplace<ReceiveRemittanceFormController>([] { return new ReceiveRemittanceFormController(std::nullopt); });
}
