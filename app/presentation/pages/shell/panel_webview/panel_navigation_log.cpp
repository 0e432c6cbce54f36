#include "presentation/pages/shell/panel_webview/panel_navigation_log.h"

#include <QWebEngineUrlRequestInfo>

#include <algorithm>

namespace {
QUrl key(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment);
}
} // namespace

void PanelNavigationLog::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    // Only a navigation turns into a download. A redirect keeps the initiator
    // of the navigation it belongs to, so each step is recorded as its own.
    const QWebEngineUrlRequestInfo::ResourceType type = info.resourceType();
    if (type != QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        && type != QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
        return;
    record(info.requestUrl(), {type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame, info.initiator()});
}

void PanelNavigationLog::record(const QUrl &url, const NavigationStarter &starter)
{
    if (m_entries.size() >= kKept)
        m_entries.removeFirst();
    m_entries.append({key(url), starter});
}

NavigationStarter PanelNavigationLog::take(const QUrl &url)
{
    const QUrl wanted = key(url);
    QList<qsizetype> pending;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).url == wanted)
            pending.append(i);
    }
    if (pending.isEmpty())
        return {};
    const NavigationStarter first = m_entries.at(pending.first()).starter;
    const bool agreed = std::all_of(pending.cbegin(), pending.cend(),
                                    [&](qsizetype i) { return m_entries.at(i).starter == first; });
    // Which of the downloads to come is whose cannot be told: none of them
    // keeps a starter.
    if (!agreed) {
        for (const qsizetype i : std::as_const(pending))
            m_entries[i].starter = {};
    }
    m_entries.removeAt(pending.first());
    return agreed ? first : NavigationStarter{};
}
