/*
 * Hands out web profiles by storage name, remembered in one hash, and views on them.
 */
#pragma once

#include "../web_view_plugin.h"

#include <QHash>
#include <QPointer>

class QtWebViewPlugin : public WebViewPlugin
{
public:
    ~QtWebViewPlugin() override;
    QWebEngineProfile *profile(const QString &storageName) override;
    QWebEngineView *createView(QWebEngineProfile *profile, QWidget *parent) override;
    void clearBrowsingData() override;

private:
    /* An entry turns null once its profile is destroyed. */
    QHash<QString, QPointer<QWebEngineProfile>> m_profiles;
};
