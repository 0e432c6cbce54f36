#pragma once

#include "presentation/widgets/page/app_scaffold.h"

#include <QCoro/QCoroTask>

#include <functional>

class QToolButton;
class ActivityIndicator;

// The standard page: a titled frame with a back button and, when the page can
// reload, a refresh action in the header and on F5.
class SystemPageScaffold : public AppScaffold
{
    Q_OBJECT
public:
    using RefreshCallback = std::function<QCoro::Task<void>()>;

    SystemPageScaffold(const QString &title, QWidget *body, const QList<QWidget *> &actions = {},
                       RefreshCallback onRefresh = {}, QWidget *parent = nullptr);

    QToolButton *refreshButton() const { return m_refresh; }
    bool isRefreshing() const { return m_refreshing; }

    // Runs the refresh callback unless one is running; the indicator stays until it ends.
    QCoro::Task<void> refresh();

private:
    RefreshCallback m_onRefresh;
    QToolButton *m_refresh = nullptr;
    ActivityIndicator *m_indicator = nullptr;
    bool m_refreshing = false;
};
