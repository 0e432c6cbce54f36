/*
 * Ties two route names to the same page and controller; only the binding differs, and so it alone
 * decides whether the statement opens without an account or from the arguments of the route.
 */
#include "presentation/pages/statement/statement_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/pages/statement/account_statement/account_statement_page.h"
#include "presentation/pages/statement/account_statement/debtors_account_statement_binding.h"
#include "presentation/pages/statement/account_statement/statement_page_binding.h"

QList<RouteEntry> StatementRoutes::entries()
{
    return {
        pageRoute<AccountStatementPage, AccountStatementController, StatementPageBinding>(statementPage),
        pageRoute<AccountStatementPage, AccountStatementController, DebtorsAccountStatementBinding>(accountStatement),
    };
}
