/*
 * Registers the controller for sent remittances awaiting rates when the page opens, through the
 * shared remittReplacePlain helper.
 */
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"

void IssuingRemittancesBinding::dependencies()
{
    remittReplacePlain<IssuingRemittancesController>();
}
