#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QStringList>

// Every named route of the application, in one table.
class AppPages
{
public:
    // Built on the first read, then kept for the life of the program.
    static const QList<RouteEntry> &pages();
};
