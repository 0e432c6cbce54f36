/*
 * Declares the controller of the TT register. It describes itself through overrides for its
 * permission key, endpoints, create route and export name, and keeps no state of its own.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/route_names/remittances_route_names.h"

// The register of remittances sent to a bank account, with their pay-out.
class TtRemittancesController : public RemittListController
{
    Q_OBJECT
public:
    using RemittListController::RemittListController;

    // The pay action in rowActions is tied to this key too, so changing it affects that action's
    // permission.
    QString permissionKey() const override { return QStringLiteral("listOfRemittancesTt"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-send-tts/search"); }
    std::optional<QString> createRoute() const override { return RemittancesRoutes::sendRemittanceTt; }
    std::optional<QString> exportEndpoint() const override { return QStringLiteral("/exports/remitt-send-tts"); }
    QString exportFilePrefix() const override { return QStringLiteral("remitt_send_tts"); }
    QVariantMap buildPayload() const override;
    QList<RemittRowAction> rowActions(const QVariantMap &row) const override;

    // Reached through runAction for the id "pay", but public so that it can be started directly.
    QCoro::Task<void> payRow(qint64 id);

protected:
    QCoro::Task<void> runAction(QString actionId, qint64 id) override;
};
