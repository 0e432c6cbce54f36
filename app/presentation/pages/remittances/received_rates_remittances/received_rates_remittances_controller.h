/*
 * Sets the shared rate batch list to the received side by overriding its permission key, its
 * search address, the side flag and the address of a single batch; everything else is inherited
 * from RemittRateBatchesController.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_rate_lists.h"
#include "core/network/api_endpoints.h"

// The rate batches of received remittances.
class ReceivedRatesRemittancesController : public RemittRateBatchesController
{
    Q_OBJECT
public:
    using RemittRateBatchesController::RemittRateBatchesController;

    QString permissionKey() const override { return QStringLiteral("receivedListRemittances"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-receive-rates/search"); }

protected:
    bool receivedSide() const override { return true; }
    QString batchPath(qint64 id) const override { return ApiEndpoints::remittReceiveRateById(id); }
};
