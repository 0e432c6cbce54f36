/*
 * Puts a factory in the controller registry that builds the bank transfer request controller with
 * no initial request number.
 */
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_controller.h"

void BankTransferRequestFormBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankTransferRequestFormController>(
        [] { return new BankTransferRequestFormController(std::nullopt); });
}
