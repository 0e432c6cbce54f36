/*
 * Builds the route table of the order pages: a payment order, a receive order and the list of
 * each. Every entry ties a route to a page type, the controller type that page works with and a
 * binding type.
 */
#include "presentation/pages/orders/orders_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/orders/list_of_payment_orders/list_of_payment_orders_binding.h"
#include "presentation/pages/orders/list_of_payment_orders/list_of_payment_orders_controller.h"
#include "presentation/pages/orders/list_of_payment_orders/list_of_payment_orders_page.h"
#include "presentation/pages/orders/list_of_receive_orders/list_of_receive_orders_binding.h"
#include "presentation/pages/orders/list_of_receive_orders/list_of_receive_orders_controller.h"
#include "presentation/pages/orders/list_of_receive_orders/list_of_receive_orders_page.h"
#include "presentation/pages/orders/payment_order/payment_order_binding.h"
#include "presentation/pages/orders/payment_order/payment_order_controller.h"
#include "presentation/pages/orders/payment_order/payment_order_page.h"
#include "presentation/pages/orders/receive_order/receive_order_binding.h"
#include "presentation/pages/orders/receive_order/receive_order_controller.h"
#include "presentation/pages/orders/receive_order/receive_order_page.h"

QList<RouteEntry> OrdersRoutes::entries()
{
    // The controller named in an entry has to be the one its binding registers, as
    // ListOfPaymentOrdersBinding does for ListOfPaymentOrdersController. The single and list route
    // names differ only by a final "s", so check the page type against the name when editing.
    return {
        pageRoute<PaymentOrderPage, PaymentOrderController, PaymentOrderBinding>(paymentOrder),
        pageRoute<ReceiveOrderPage, ReceiveOrderController, ReceiveOrderBinding>(receiveOrder),
        pageRoute<ListOfPaymentOrdersPage, ListOfPaymentOrdersController, ListOfPaymentOrdersBinding>(paymentOrders),
        pageRoute<ListOfReceiveOrdersPage, ListOfReceiveOrdersController, ListOfReceiveOrdersBinding>(receiveOrders),
    };
}
