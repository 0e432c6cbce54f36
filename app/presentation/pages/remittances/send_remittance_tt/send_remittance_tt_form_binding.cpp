/*
 * Hands remittReplace a factory that makes the form controller without a voucher number, so the
 * form has no record to open.
 */
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"

void SendRemittanceTtFormBinding::dependencies()
{
    remittReplace<SendRemittanceTtFormController>([] { return new SendRemittanceTtFormController(std::nullopt); });
}
