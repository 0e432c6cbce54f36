/*
 * Sets up SentRemittancesController for its page by handing the type to the shared
 * remittReplacePlain helper.
 */
#include "presentation/pages/remittances/sent_remittances/sent_remittances_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"

void SentRemittancesBinding::dependencies()
{
    remittReplacePlain<SentRemittancesController>();
}
