#pragma once

#include <QString>
#include <QStringList>

// The route names of the account statement. The area is not built yet: its routes open placeholder
// pages, and other areas already lead there.
namespace StatementRoutes {
inline const QString statementPage = QStringLiteral("/statement_page");

// In the route table's order.
inline QStringList names() { return {statementPage}; }
} // namespace StatementRoutes
