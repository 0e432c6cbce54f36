/*
 * Passes each call on to an implementation supplied at run time; while there is none, callers get
 * nullptr and must check for it.
 */
#include "loadable_web_view_plugin.h"

// Shares ownership of the implementation; a later call replaces it for the calls that follow.
void LoadableWebViewPlugin::setImplementation(std::shared_ptr<WebViewPlugin> implementation)
{
    m_implementation = std::move(implementation);
}

QWebEngineProfile *LoadableWebViewPlugin::profile(const QString &storageName)
{
    return m_implementation ? m_implementation->profile(storageName) : nullptr;
}

QWebEngineView *LoadableWebViewPlugin::createView(QWebEngineProfile *profile, QWidget *parent)
{
    return m_implementation ? m_implementation->createView(profile, parent) : nullptr;
}

void LoadableWebViewPlugin::clearBrowsingData()
{
    if (m_implementation)
        m_implementation->clearBrowsingData();
}
