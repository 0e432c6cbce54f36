#pragma once

#include "core/container/get_it.h"

#include <QString>
#include <QVariantMap>

// Where a run goes once the user is signed in: the web panel, or the route
// named on the command line. The container holds it when a route was named.
struct StartRoute
{
    static constexpr const char *kWebPanel = "/panel_webview";

    QString name; // empty: the web panel
    QVariantMap arguments;

    QString target() const { return name.isEmpty() ? QString::fromLatin1(kWebPanel) : name; }
    // A page of the native client: the user's profile is loaded before it opens.
    bool isNative() const { return target() != QLatin1String(kWebPanel); }

    // The route of this run: the web panel unless one was named.
    static StartRoute current()
    {
        return getIt.isRegistered<StartRoute>() ? *getIt.get<StartRoute>() : StartRoute{};
    }
};
