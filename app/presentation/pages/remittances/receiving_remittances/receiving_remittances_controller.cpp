/*
 * Builds the search body of the receiving list and opens the sheet that applies exchange rates to
 * it.
 */
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"

#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/shared/exchange/exchange_scope.h"

QVariantMap ReceivingRemittancesController::buildPayload() const
{
    QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()}};
    // Without a chosen agent the key is left out rather than sent empty.
    if (m_agentAid)
        body.insert(QStringLiteral("agent_Aid"), *m_agentAid);
    return body;
}

QCoro::Task<void> ReceivingRemittancesController::applyRates()
{
    return openApplyExchangeRatesSheet(this, true);
}
