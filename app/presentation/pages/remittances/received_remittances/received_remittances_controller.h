/*
 * Sets up the received remittances list on top of RemittListController, with overrides for its
 * permission key, its search and export addresses and the route for a new entry. The row actions
 * are public coroutines that take the row id, and the protected runAction picks one of them by its
 * action id.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/route_names/remittances_route_names.h"

// The register of received remittances, with their status changes and pay-out.
class ReceivedRemittancesController : public RemittListController
{
    Q_OBJECT
public:
    using RemittListController::RemittListController;

    // rowActions() puts this key on its menu entries too, so a change here reaches beyond the page
    // itself.
    QString permissionKey() const override { return QStringLiteral("remittancesReceived"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-receives/search"); }
    std::optional<QString> createRoute() const override { return RemittancesRoutes::receiveRemittance; }
    std::optional<QString> exportEndpoint() const override { return QStringLiteral("/exports/remitt-receives"); }
    QString exportFilePrefix() const override { return QStringLiteral("remitt_receives"); }
    QVariantMap buildPayload() const override;
    QList<RemittRowAction> rowActions(const QVariantMap &row) const override;

    bool unexecutedOnly() const { return m_unexecutedOnly; }
    void setUnexecutedOnly(bool on);

    QCoro::Task<void> closeRow(qint64 id);
    QCoro::Task<void> reopenRow(qint64 id);
    QCoro::Task<void> rejectRow(qint64 id);
    QCoro::Task<void> unrejectRow(qint64 id);
    QCoro::Task<void> payRow(qint64 id);

protected:
    QCoro::Task<void> runAction(QString actionId, qint64 id) override;

private:
    bool m_unexecutedOnly = false;
};
