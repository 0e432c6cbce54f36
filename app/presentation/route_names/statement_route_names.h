#pragma once

#include <QString>
#include <QStringList>

// The route names of the account statement: the home menu's statement, where the account is
// chosen on the page, and the statement of one account that other areas open.
namespace StatementRoutes {
inline const QString statementPage = QStringLiteral("/statement_page");
inline const QString accountStatement = QStringLiteral("/debtors/account_statement");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {statementPage}; }
// Among the debtors' reports, after the account balance.
inline QStringList accountPages() { return {accountStatement}; }
// All of them.
inline QStringList names() { return panelPages() + accountPages(); }

} // namespace StatementRoutes
