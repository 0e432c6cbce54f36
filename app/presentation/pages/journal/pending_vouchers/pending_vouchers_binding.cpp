/*
 * Hands the shared controller registry a factory that makes a new PendingVouchersController on
 * each call.
 */
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_controller.h"

void PendingVouchersBinding::dependencies()
{
    ControllerRegistry::instance().replace<PendingVouchersController>([] { return new PendingVouchersController; });
}
