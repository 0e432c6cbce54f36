/*
 * Registers a factory for the plain, not detailed, balance sheet controller, replacing what was
 * held under the main tag.
 */
#include "presentation/pages/reports/balance_sheet/balance_sheet_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/reports/balance_sheet/balance_sheet_controller.h"

void BalanceSheetBinding::dependencies()
{
    ControllerRegistry::instance().replace<BalanceSheetController>(
        [] { return new BalanceSheetController(false); }, BalanceSheetController::mainTag);
}
