/*
 * Swaps in a factory for the transfer requests list controller, so the one it builds starts from
 * its default filters.
 */
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_controller.h"

void BankTransferRequestsBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankTransferRequestsController>(
        [] { return new BankTransferRequestsController(); });
}
