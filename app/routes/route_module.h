#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QtPlugin>

// A part of the client built as a module of its own (a shared library beside
// the App library), loaded when one of its routes first opens: the start and
// the sign-in need neither the web engine nor the feature pages.
class RouteModule
{
public:
    virtual ~RouteModule() = default;
    // The module's routes, with their pages and bindings.
    virtual QList<RouteEntry> routes() = 0;
};

#define NorvaltRouteModule_iid "desktop.norvalt.RouteModule/1.0"
Q_DECLARE_INTERFACE(RouteModule, NorvaltRouteModule_iid)

// The App's side of one module: route table entries that load it on first
// use, and the load itself.
class LoadableRoutes
{
public:
    // The web panel and Qt WebEngine.
    static LoadableRoutes &webPanel();
    // Every native page outside the shell, with the parts they share.
    static LoadableRoutes &featurePages();

    // An entry that loads the module when the route opens and then builds
    // the module's page for it. Without the module (or without the route in
    // it) the route shows why, with the way back to sign-in.
    RouteEntry route(const QString &name);

    // The module, loaded on the first call and kept for the life of the
    // program; nullptr when it cannot be loaded (error() says why).
    RouteModule *load();
    bool isLoaded() const;
    QString error() const { return m_error; }
    // Where the module is looked for: beside the App library.
    QString filePath() const;
    // The module's entry for name, loading it; nullptr when there is none.
    const RouteEntry *entry(const QString &name);

private:
    // beforeLoad: what the module needs of the application before it loads.
    LoadableRoutes(const char *fileName, const char *unavailableTitle, void (*beforeLoad)() = nullptr);

    const char *m_fileName;
    const char *m_unavailableTitle;
    void (*m_beforeLoad)() = nullptr;
    RouteModule *m_module = nullptr;
    QList<RouteEntry> m_routes;
    QString m_error;
};
