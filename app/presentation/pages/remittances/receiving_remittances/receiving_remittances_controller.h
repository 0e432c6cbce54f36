/*
 * Sets the shared awaiting-rates list to the received side, with its own permission key and search
 * address, and with the receive form as the place where a new entry is created.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_rate_lists.h"
#include "presentation/route_names/remittances_route_names.h"

// Received remittances that wait for a rate batch.
class ReceivingRemittancesController : public RemittAwaitingRatesController
{
    Q_OBJECT
public:
    using RemittAwaitingRatesController::RemittAwaitingRatesController;

    QString permissionKey() const override { return QStringLiteral("receivingListRemittances"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-receives/search/new-issuances"); }
    std::optional<QString> createRoute() const override { return RemittancesRoutes::receiveRemittance; }

protected:
    bool receivedSide() const override { return true; }
};
