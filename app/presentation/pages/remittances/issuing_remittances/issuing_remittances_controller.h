#pragma once

#include "presentation/pages/remittances/common/remitt_list_controller.h"

// Sent remittances that wait for a rate batch.
class IssuingRemittancesController : public RemittListController
{
    Q_OBJECT
public:
    using RemittListController::RemittListController;

    QString permissionKey() const override { return QStringLiteral("issuingListRemittances"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-sends/search/new-issuances"); }
    std::optional<QString> createRoute() const override { return QStringLiteral("/ops/send_remittance"); }
    bool usesDateRange() const override { return false; }
    bool usesTextFilters() const override { return false; }
    QVariantMap buildPayload() const override;

    // The apply sheet over the rows listed now.
    QCoro::Task<void> applyRates();
};
