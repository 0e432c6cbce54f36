/*
 * Registers a factory for the receive orders list controller, created without a parent, in place
 * of an earlier registration of that type.
 */
#include "presentation/pages/orders/list_of_receive_orders/list_of_receive_orders_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/orders/list_of_receive_orders/list_of_receive_orders_controller.h"

void ListOfReceiveOrdersBinding::dependencies()
{
    ControllerRegistry::instance().replace<ListOfReceiveOrdersController>(
        [] { return new ListOfReceiveOrdersController(); });
}
