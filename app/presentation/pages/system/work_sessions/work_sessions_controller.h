#pragma once

#include "core/async/latest_answer.h"
#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QVariantMap>

class ServerListModel;

// The users' sign-in sessions as the server lists them, the active ones or
// all; nothing here writes.
class WorkSessionsController : public SystemFeatureController
{
    Q_OBJECT
public:
    static constexpr int kLimit = 200;

    explicit WorkSessionsController(QObject *parent = nullptr);

    const QList<QVariantMap> &sessions() const { return m_sessions; }
    bool activeOnly() const { return m_activeOnly; }
    // The rows of sessions() for the page's list.
    ServerListModel *sessionsModel() const { return m_sessionsModel; }

    // The list of the switch's state; the latest request wins.
    QCoro::Task<void> load() override;
    QCoro::Task<void> show();
    // Loads again when the value differs.
    QCoro::Task<void> setActiveOnly(bool value);

    static QString titleOf(const QVariantMap &row);
    static bool isActive(const QVariantMap &row);

private:
    void showSessions();

    QList<QVariantMap> m_sessions;
    bool m_activeOnly = true;
    ServerListModel *m_sessionsModel;
    LatestAnswer m_list;
};
