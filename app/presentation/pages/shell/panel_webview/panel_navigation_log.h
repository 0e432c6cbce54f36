#pragma once

#include <QList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Who started a navigation: the engine tells it when the request leaves, a
// download that the navigation turns into tells neither.
struct NavigationStarter
{
    // The navigation was the main frame's (the panel's page itself moved).
    bool mainFrame = false;
    // The origin of the document that started it; empty when the host did,
    // or when nothing is known.
    QUrl initiator;

    bool operator==(const NavigationStarter &other) const = default;
};

// Remembers the navigations of the panel's page, so that a download can be
// traced back to the frame and the origin that asked for it. Installed on the
// page; the engine calls it on the UI thread.
class PanelNavigationLog : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    void record(const QUrl &url, const NavigationStarter &starter);
    // The starter of the navigation that brought url, and forgets it. When
    // navigations of different starters to url are pending, nothing is known:
    // another frame may have asked for the same address at the same time.
    NavigationStarter take(const QUrl &url);

private:
    struct Entry
    {
        QUrl url;
        NavigationStarter starter;
    };
    // Page loads leave their entries behind; the oldest go first.
    static constexpr int kKept = 64;
    QList<Entry> m_entries;
};
