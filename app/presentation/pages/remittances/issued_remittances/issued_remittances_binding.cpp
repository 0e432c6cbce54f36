/*
 * Registers the sent-side batch controller when the page opens, through remittReplacePlain, so
 * page code can obtain it.
 */
#include "presentation/pages/remittances/issued_remittances/issued_remittances_binding.h"

#include "presentation/pages/remittances/common/remitt_binding_args.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"

void IssuedRemittancesBinding::dependencies()
{
    remittReplacePlain<IssuedRemittancesController>();
}
