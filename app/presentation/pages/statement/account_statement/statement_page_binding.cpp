/*
 * Replaces the registered account statement controller with a factory that builds a new one from a
 * default start value, so no account is preset.
 */
#include "presentation/pages/statement/account_statement/statement_page_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"

void StatementPageBinding::dependencies()
{
    ControllerRegistry::instance().replace<AccountStatementController>(
        [] { return new AccountStatementController(AccountStatementStart{}); });
}
