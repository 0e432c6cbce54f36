/*
 * Sets up TtRemittancesController for its page by handing the type to the shared
 * remittReplacePlain helper.
 */
#include "presentation/pages/remittances/tt_remittances/tt_remittances_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"

void TtRemittancesBinding::dependencies()
{
    remittReplacePlain<TtRemittancesController>();
}
