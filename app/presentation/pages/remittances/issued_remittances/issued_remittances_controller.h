/*
 * Points the shared rate-batch controller at sent remittances by supplying its permission key,
 * search path, batch path and side.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_rate_lists.h"
#include "core/network/api_endpoints.h"

// The rate batches of sent remittances.
class IssuedRemittancesController : public RemittRateBatchesController
{
    Q_OBJECT
public:
    using RemittRateBatchesController::RemittRateBatchesController;

    QString permissionKey() const override { return QStringLiteral("issuedListRemittances"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-rates/search"); }

protected:
    // False selects the sent side; batchPath must match it.
    bool receivedSide() const override { return false; }
    QString batchPath(qint64 id) const override { return ApiEndpoints::remittRateById(id); }
};
