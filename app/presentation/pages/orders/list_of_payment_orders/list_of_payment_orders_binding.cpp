/*
 * Registers a factory for the payment orders list controller, created without a parent, in place
 * of an earlier registration of that type.
 */
#include "presentation/pages/orders/list_of_payment_orders/list_of_payment_orders_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/orders/list_of_payment_orders/list_of_payment_orders_controller.h"

void ListOfPaymentOrdersBinding::dependencies()
{
    ControllerRegistry::instance().replace<ListOfPaymentOrdersController>(
        [] { return new ListOfPaymentOrdersController(); });
}
