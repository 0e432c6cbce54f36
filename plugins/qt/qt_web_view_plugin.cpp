#include "qt_web_view_plugin.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

QtWebViewPlugin::~QtWebViewPlugin() = default;

QWebEngineProfile *QtWebViewPlugin::profile(const QString &storageName)
{
    auto &slot = m_profiles[storageName];
    if (!slot) {
        // Parented to the application so pages are gone before their profile.
        slot = new QWebEngineProfile(storageName, QCoreApplication::instance());
        slot->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    }
    return slot;
}

QWebEngineView *QtWebViewPlugin::createView(QWebEngineProfile *profile, QWidget *parent)
{
    auto *view = new QWebEngineView(parent);
    if (profile)
        view->setPage(new QWebEnginePage(profile, view));
    return view;
}
