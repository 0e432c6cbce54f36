#pragma once

#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/route_names/remittances_route_names.h"

// The register of sent remittances; opened with {"agentAid", "readyOnly"}
// it starts filtered to that agent's remittances ready to be faxed.
class SentRemittancesController : public RemittListController
{
    Q_OBJECT
public:
    explicit SentRemittancesController(QObject *parent = nullptr);

    QString permissionKey() const override { return QStringLiteral("remittancesSent"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-sends/search"); }
    std::optional<QString> createRoute() const override { return RemittancesRoutes::sendRemittance; }
    std::optional<QString> exportEndpoint() const override { return QStringLiteral("/exports/remitt-sends"); }
    QString exportFilePrefix() const override { return QStringLiteral("remitt_sends"); }
    QVariantMap buildPayload() const override;
    QList<RemittRowAction> rowActions(const QVariantMap &row) const override;

    bool readyOnly() const { return m_readyOnly; }
    void setReadyOnly(bool on);
    TextController *faxSecondIdController() const { return m_faxSecondId; }

    // The ready-faxes sheet; a chosen agent filters the register to its
    // ready remittances and searches again.
    QCoro::Task<void> openReadyFaxes();

    QCoro::Task<void> closeRow(qint64 id);
    QCoro::Task<void> reopenRow(qint64 id);
    QCoro::Task<void> rejectRow(qint64 id);

protected:
    QCoro::Task<void> runAction(QString actionId, qint64 id) override;
    void readRouteArguments() override;

private:
    bool m_readyOnly = false;
    TextController *m_faxSecondId;
};
