#include "presentation/pages/reports/reports_routes.h"

#include "core/navigation/page_factory.h"

QList<RouteEntry> ReportsRoutes::entries()
{
    return {};
}
