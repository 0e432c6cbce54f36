/*
 * Hands the registry a factory for the page's controller in place of the earlier registration, so
 * a new controller starts with default filters.
 */
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"

void DailyReceiptsPaymentsBinding::dependencies()
{
    ControllerRegistry::instance().replace<DailyReceiptsPaymentsController>(
        [] { return new DailyReceiptsPaymentsController(); });
}
