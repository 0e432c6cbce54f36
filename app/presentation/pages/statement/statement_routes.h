#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of the account statement. The area is not built yet: the statement page opens a
// placeholder page, and other areas already lead there. The statement of one account has its
// binding (entries() in statement_routes.cpp); its page stands in for the statement.
namespace StatementRoutes {
inline const QString statementPage = QStringLiteral("/statement_page");
inline const QString accountStatement = QStringLiteral("/debtors/account_statement");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {statementPage}; }
// Among the debtors' reports, after the account balance.
inline QStringList accountPages() { return {accountStatement}; }
// All of them.
inline QStringList names() { return panelPages() + accountPages(); }

// The entries this area builds: the account statement.
QList<RouteEntry> entries();
} // namespace StatementRoutes
