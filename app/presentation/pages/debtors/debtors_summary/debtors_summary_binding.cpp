/*
 * Hands the shared registry a factory for the summary's controller, made without a parent; nothing
 * is built here.
 */
#include "presentation/pages/debtors/debtors_summary/debtors_summary_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_controller.h"

void DebtorsSummaryBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<DebtorsSummaryController>([] { return new DebtorsSummaryController(); });
}
