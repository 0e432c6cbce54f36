/*
 * Puts the controller of the received remittances register in place through the shared
 * remittReplacePlain helper when dependencies() runs.
 */
#include "presentation/pages/remittances/received_remittances/received_remittances_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"

void ReceivedRemittancesBinding::dependencies()
{
    remittReplacePlain<ReceivedRemittancesController>();
}
