#pragma once

#include "core/navigation/route_entry.h"
#include "presentation/route_names/debtors_route_names.h"

#include <QList>

namespace DebtorsRoutes {
// The entries of the route table: each name with its page and binding.
QList<RouteEntry> entries();
} // namespace DebtorsRoutes
