#pragma once

#include "routes/route_module.h"

#include <QObject>

// The module's entry: the App finds it with QPluginLoader when the web panel
// first opens.
class WebPanelPlugin : public QObject, public RouteModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NorvaltRouteModule_iid)
    Q_INTERFACES(RouteModule)
public:
    QList<RouteEntry> routes() override;
};
