/*
 * Puts the controller of the receiving remittances list in place through the shared
 * remittReplacePlain helper when dependencies() runs.
 */
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"

void ReceivingRemittancesBinding::dependencies()
{
    remittReplacePlain<ReceivingRemittancesController>();
}
