/*
 * Registers how to make the page's controller, using replace() so that an earlier registration
 * does not stay in force.
 */
#include "presentation/pages/accounts/linked_accounts/linked_accounts_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/accounts/linked_accounts/linked_accounts_controller.h"

void LinkedAccountsBinding::dependencies()
{
    ControllerRegistry::instance().replace<LinkedAccountsController>([] { return new LinkedAccountsController(); });
}
