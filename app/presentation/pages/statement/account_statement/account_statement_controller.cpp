#include "presentation/pages/statement/account_statement/account_statement_controller.h"

AccountStatementController::AccountStatementController(AccountStatementStart start, QObject *parent)
    : PageController(parent)
    , m_start(std::move(start))
{
}
