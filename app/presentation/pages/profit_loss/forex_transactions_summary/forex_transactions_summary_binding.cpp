/*
 * Passes the registry a factory under the controller's type; the controller is built inside that
 * lambda, without a parent, and not here directly.
 */
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_controller.h"

void ForexTransactionsSummaryBinding::dependencies()
{
    ControllerRegistry::instance().replace<ForexTransactionsSummaryController>(
        [] { return new ForexTransactionsSummaryController(); });
}
