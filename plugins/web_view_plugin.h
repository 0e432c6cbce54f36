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
    // The profile for a storage name, kept until clearBrowsingData(). Its
    // storage, cookies and cache live in memory only: the pages keep the
    // session's tokens there, and those never go to disk in the clear.
    virtual QWebEngineProfile *profile(const QString &storageName) = 0;
    // A new view on the given profile, owned by parent.
    virtual QWebEngineView *createView(QWebEngineProfile *profile, QWidget *parent) = 0;
    // Drops the storage, cookies and cache of every profile. Views still open
    // keep working until they close; a profile asked for afterwards starts empty.
    virtual void clearBrowsingData() = 0;
};
