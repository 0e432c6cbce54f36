#pragma once

#include "routes/web_panel_module.h"

#include <QObject>

// The module's entry: the App finds it with QPluginLoader.
class WebPanelPlugin : public QObject, public WebPanelModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NorvaltWebPanelModule_iid)
    Q_INTERFACES(WebPanelModule)
public:
    void bindDependencies() override;
    QWidget *createPage() override;
};
