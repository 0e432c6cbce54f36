#pragma once

#include "core/navigation/route_entry.h"
#include "presentation/route_names/accounts_route_names.h"

#include <QList>

namespace AccountsRoutes {
// The entries of the route table: each name with its page and binding.
QList<RouteEntry> entries();
} // namespace AccountsRoutes
