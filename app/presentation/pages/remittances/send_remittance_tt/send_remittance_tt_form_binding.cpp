#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/send_remittance_tt/send_remittance_tt_form_controller.h"

void SendRemittanceTtFormBinding::dependencies()
{
    const std::optional<qint64> number = remittBindingArgNumber();
    remittReplace<SendRemittanceTtFormController>([number] { return new SendRemittanceTtFormController(number); });
}
