#pragma once

#include "core/navigation/route_entry.h"
#include "presentation/route_names/reports_route_names.h"

#include <QList>

namespace ReportsRoutes {
// The entries of the route table: each name with its page and binding.
QList<RouteEntry> entries();
} // namespace ReportsRoutes
