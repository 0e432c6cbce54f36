#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of the account statement. The area is not built yet: its routes open placeholder
// pages, and other areas already lead there. The statement of one account, on the debtors' route
// name, has its binding; its page stands in for the statement.
namespace StatementRoutes {
inline const QString statementPage = QStringLiteral("/statement_page");

// In the route table's order.
inline QStringList names() { return {statementPage}; }

// The entries this area builds: the account statement on DebtorsRoutes::accountStatement.
QList<RouteEntry> entries();
} // namespace StatementRoutes
