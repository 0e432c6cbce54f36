#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of net worth, with its page (entries() in net_worth_routes.cpp).
namespace NetWorthRoutes {
inline const QString netWorthPage = QStringLiteral("/net_worth_page");

// In the route table's order.
inline QStringList names() { return {netWorthPage}; }

// The entries of the route table: each name with its page and binding.
QList<RouteEntry> entries();
} // namespace NetWorthRoutes
