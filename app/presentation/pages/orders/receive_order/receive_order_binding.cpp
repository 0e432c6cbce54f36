/*
 * Hands the receive order controller type to the shared helper that registers order form
 * controllers.
 */
#include "presentation/pages/orders/receive_order/receive_order_binding.h"

#include "presentation/pages/orders/common/order_binding.h"
#include "presentation/pages/orders/receive_order/receive_order_controller.h"

void ReceiveOrderBinding::dependencies()
{
    replaceOrderFormController<ReceiveOrderController>();
}
