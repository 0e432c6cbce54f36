/*
 * Passes the registry a factory that builds the shared controller class with its detailed flag on;
 * the tag identifies that instance.
 */
#include "presentation/pages/reports/balance_sheet/detailed_balance_sheet_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_controller.h"

void DetailedBalanceSheetBinding::dependencies()
{
    ControllerRegistry::instance().replace<BalanceSheetController>(
        [] { return new BalanceSheetController(true); }, BalanceSheetController::detailedTag);
}
