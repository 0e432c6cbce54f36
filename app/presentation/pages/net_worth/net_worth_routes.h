#pragma once

#include <QString>
#include <QStringList>

// The route names of net worth. The area is not built yet: its routes open placeholder pages, and
// other areas already lead there.
namespace NetWorthRoutes {
inline const QString netWorthPage = QStringLiteral("/net_worth_page");

// In the route table's order.
inline QStringList names() { return {netWorthPage}; }
} // namespace NetWorthRoutes
