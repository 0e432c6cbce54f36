#pragma once

#include "plugin.h"

class QWidget;
class QWebEngineProfile;
class QWebEngineView;

// Embedded web view factory.
class WebViewPlugin : public Plugin
{
    NORVALT_PLUGIN(WebViewPlugin)
public:
    // A persistent profile kept for the life of the process, one per storage name.
    virtual QWebEngineProfile *profile(const QString &storageName) = 0;
    // A new view on the given profile, owned by parent.
    virtual QWebEngineView *createView(QWebEngineProfile *profile, QWidget *parent) = 0;
};
