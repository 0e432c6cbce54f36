/*
 * Gives the registry a factory for a parentless controller, using replace() so that an earlier
 * visit's filters do not carry over.
 */
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_controller.h"

void BankConfirmationsBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankConfirmationsController>(
        [] { return new BankConfirmationsController(); });
}
