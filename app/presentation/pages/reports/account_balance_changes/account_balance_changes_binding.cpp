/*
 * Registers a factory for the account balance changes controller, replacing an earlier
 * registration; the factory makes a new object on every call.
 */
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"

void AccountBalanceChangesBinding::dependencies()
{
    ControllerRegistry::instance().replace<AccountBalanceChangesController>(
        [] { return new AccountBalanceChangesController(); });
}
