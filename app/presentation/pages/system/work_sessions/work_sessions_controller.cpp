/*
 * Loads the sign-in sessions from the server and keeps them both as plain rows and in a list
 * model. A load takes a ticket, asks for the list in the switch's state and lands only if no newer
 * load has started meanwhile; then the model, the loading flag and the changed signal follow in
 * that order, so listeners read a finished state.
 */
#include "presentation/pages/system/work_sessions/work_sessions_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QPointer>

WorkSessionsController::WorkSessionsController(QObject *parent)
    : SystemFeatureController(parent)
    , m_sessionsModel(new ServerListModel(this))
{
}

QCoro::Task<void> WorkSessionsController::load()
{
    QPointer<WorkSessionsController> self(this);
    // A load started later takes a newer ticket. An outdated one returns below without
    // setLoading(false), so the loading state lasts until the newest answer arrives.
    const LatestAnswer::Ticket ticket = m_list.next();
    setLoading(true);
    clearError();
    const QVariantMap query{{QStringLiteral("activeOnly"), m_activeOnly ? QStringLiteral("true") : QStringLiteral("false")},
                            {QStringLiteral("limit"), kLimit}};
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(QStringLiteral("/sessions/list"), query);
    const ApiResult<QVariant> result = co_await std::move(request);
    // The switch turned since: only the list of its last state may land.
    if (!self || !m_list.isLatest(ticket))
        co_return;
    // A failure leaves m_sessions as it was, so rows loaded earlier stay on show.
    if (result.isSuccess())
        m_sessions = systemNormalizeMapList(result.value());
    else
        showError(result.error());
    showSessions();
    setLoading(false);
    emit changed();
}

void WorkSessionsController::showSessions()
{
    // With no rows to keep, a failure takes the list's place with its retry.
    if (!error().isEmpty() && m_sessions.isEmpty())
        m_sessionsModel->showError(error());
    else
        m_sessionsModel->showRows(m_sessions);
}

QCoro::Task<void> WorkSessionsController::show()
{
    return load();
}

QCoro::Task<void> WorkSessionsController::setActiveOnly(bool value)
{
    // An equal value ends here without a request, so a page that writes the state back to its
    // switch cannot start another load.
    if (value == m_activeOnly)
        co_return;
    m_activeOnly = value;
    emit changed();
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

QString WorkSessionsController::titleOf(const QVariantMap &row)
{
    return systemPick(row, {QStringLiteral("userName"), QStringLiteral("fullName"), QStringLiteral("fullname"),
                            QStringLiteral("loginname")});
}

bool WorkSessionsController::isActive(const QVariantMap &row)
{
    return systemBool(row.value(QStringLiteral("active")));
}
