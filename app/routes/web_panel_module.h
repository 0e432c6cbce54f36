#pragma once

#include "core/navigation/route_entry.h"

#include <QString>
#include <QtPlugin>

class QWidget;

// The web panel, with Qt WebEngine behind it, lives in a module of its own
// that is loaded when the panel first opens: the sign-in and every native
// page start without the engine.
class WebPanelModule
{
public:
    virtual ~WebPanelModule() = default;

    // Registers the panel's controller; runs each time its route opens.
    virtual void bindDependencies() = 0;
    virtual QWidget *createPage() = 0;

    // The module, loaded on the first call and kept for the life of the
    // program; nullptr when it cannot be loaded (error() says why).
    static WebPanelModule *load();
    static bool isLoaded();
    static QString error();
    // Where the module is looked for: beside the App library.
    static QString filePath();

    // The route "/panel_webview", loading the module when it opens. When the
    // module is missing the route shows why, with the way back to sign-in.
    static RouteEntry route(const QString &name);
};

#define NorvaltWebPanelModule_iid "desktop.norvalt.WebPanelModule/1.0"
Q_DECLARE_INTERFACE(WebPanelModule, NorvaltWebPanelModule_iid)
