#include "qt_web_view_plugin.h"

#include <QCoreApplication>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
const char *const kLivePages = "norvaltLivePages";
const char *const kRetired = "norvaltRetired";

// A profile goes once it is retired and no page uses it any more.
void releaseWhenUnused(QWebEngineProfile *profile)
{
    if (profile->property(kRetired).toBool() && profile->property(kLivePages).toInt() <= 0)
        profile->deleteLater();
}
} // namespace

QtWebViewPlugin::~QtWebViewPlugin() = default;

QWebEngineProfile *QtWebViewPlugin::profile(const QString &storageName)
{
    auto &slot = m_profiles[storageName];
    if (!slot) {
        // Off the record: local storage, cookies and cache stay in memory.
        // Parented to the application so pages are gone before their profile.
        slot = new QWebEngineProfile(QCoreApplication::instance());
        slot->setObjectName(storageName);
        slot->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        slot->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return slot;
}

QWebEngineView *QtWebViewPlugin::createView(QWebEngineProfile *profile, QWidget *parent)
{
    auto *view = new QWebEngineView(parent);
    if (profile) {
        auto *page = new QWebEnginePage(profile, view);
        profile->setProperty(kLivePages, profile->property(kLivePages).toInt() + 1);
        QObject::connect(page, &QObject::destroyed, profile, [profile] {
            profile->setProperty(kLivePages, profile->property(kLivePages).toInt() - 1);
            releaseWhenUnused(profile);
        });
        view->setPage(page);
    }
    return view;
}

void QtWebViewPlugin::clearBrowsingData()
{
    for (const QPointer<QWebEngineProfile> &profile : std::as_const(m_profiles)) {
        if (!profile)
            continue;
        profile->cookieStore()->deleteAllCookies();
        profile->clearHttpCache();
        profile->clearAllVisitedLinks();
        // Its local storage goes with it, once its last page has closed.
        profile->setProperty(kRetired, true);
        releaseWhenUnused(profile);
    }
    m_profiles.clear();
}
