/*
 * Points the shared awaiting-rates controller at sent remittances by supplying its permission key,
 * search path and side, plus a create route that leads to the send form.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_rate_lists.h"
#include "presentation/route_names/remittances_route_names.h"

// Sent remittances that wait for a rate batch.
class IssuingRemittancesController : public RemittAwaitingRatesController
{
    Q_OBJECT
public:
    using RemittAwaitingRatesController::RemittAwaitingRatesController;

    QString permissionKey() const override { return QStringLiteral("issuingListRemittances"); }
    QString searchEndpoint() const override { return QStringLiteral("/remitt-sends/search/new-issuances"); }
    std::optional<QString> createRoute() const override { return RemittancesRoutes::sendRemittance; }

protected:
    // Must agree with the sent-side search path above.
    bool receivedSide() const override { return false; }
};
