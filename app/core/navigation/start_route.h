#pragma once

#include "core/container/get_it.h"

#include <QString>
#include <QVariantMap>

// Where a run goes once the user is signed in: the web panel, or the route
// named on the command line. The container holds it when a route was named.
// The web panel's route name comes from the shell, which owns it.
struct StartRoute
{
    QString name; // empty: the web panel
    QVariantMap arguments;

    QString target(const QString &webPanel) const { return name.isEmpty() ? webPanel : name; }
    // A page of the native client: the user's profile is loaded before it opens.
    bool isNative(const QString &webPanel) const { return target(webPanel) != webPanel; }

    // The route of this run: the web panel unless one was named.
    static StartRoute current()
    {
        return getIt.isRegistered<StartRoute>() ? *getIt.get<StartRoute>() : StartRoute{};
    }
};
