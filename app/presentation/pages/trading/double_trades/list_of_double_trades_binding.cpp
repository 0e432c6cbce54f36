/*
 * Hands the registry a factory rather than a finished controller, replacing what was registered
 * for that type before.
 */
#include "presentation/pages/trading/double_trades/list_of_double_trades_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_controller.h"

void ListOfDoubleTradesBinding::dependencies()
{
    ControllerRegistry::instance().replace<ListOfDoubleTradesController>(
        [] { return new ListOfDoubleTradesController(); });
}
