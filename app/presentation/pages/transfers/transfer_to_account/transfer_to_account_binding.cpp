/*
 * Replaces the registered transfer-to-account controller with a factory that makes a new one
 * without an initial voucher id.
 */
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"

void TransferToAccountBinding::dependencies()
{
    ControllerRegistry::instance().replace<TransferToAccountController>(
        [] { return new TransferToAccountController(std::nullopt); });
}
