#pragma once

#include "core/navigation/route_entry.h"
#include "presentation/route_names/statement_route_names.h"

#include <QList>

namespace StatementRoutes {
// The entries of the route table: each name with its page and binding.
QList<RouteEntry> entries();
} // namespace StatementRoutes
