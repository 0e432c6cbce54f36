/*
 * Both order bindings hand their controller type to one shared template, which does the
 * registering.
 */
#include "presentation/pages/orders/payment_order/payment_order_binding.h"

#include "presentation/pages/orders/common/order_binding.h"
#include "presentation/pages/orders/payment_order/payment_order_controller.h"

void PaymentOrderBinding::dependencies()
{
    replaceOrderFormController<PaymentOrderController>();
}
