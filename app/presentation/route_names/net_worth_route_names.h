#pragma once

#include <QString>
#include <QStringList>

// The route names of net worth, with its page .
namespace NetWorthRoutes {
inline const QString netWorthPage = QStringLiteral("/net_worth_page");

// In the route table's order.
inline QStringList names() { return {netWorthPage}; }

} // namespace NetWorthRoutes
