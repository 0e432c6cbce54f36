#include "presentation/pages/system/system_routes.h"

#include "core/navigation/page_factory.h"

QList<RouteEntry> SystemRoutes::entries()
{
    return {};
}
