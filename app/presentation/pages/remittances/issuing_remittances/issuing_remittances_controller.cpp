/*
 * Builds the request body for sent remittances awaiting rates and opens the sheet that applies
 * them.
 */
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"

#include "presentation/pages/remittances/common/remittance_rates_actions.h"
#include "presentation/shared/exchange/exchange_scope.h"

QVariantMap IssuingRemittancesController::buildPayload() const
{
    // Without a chosen agent the agent key is left out.
    QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()}};
    if (m_agentAid)
        body.insert(QStringLiteral("agent_Aid"), *m_agentAid);
    return body;
}

QCoro::Task<void> IssuingRemittancesController::applyRates()
{
    return openApplyExchangeRatesSheet(this, false);
}
