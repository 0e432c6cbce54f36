/*
 * Puts the controller of the received rate batches page in place through the shared
 * remittReplacePlain helper when dependencies() runs.
 */
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"

void ReceivedRatesRemittancesBinding::dependencies()
{
    remittReplacePlain<ReceivedRatesRemittancesController>();
}
