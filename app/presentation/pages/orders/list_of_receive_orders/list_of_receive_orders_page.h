/*
 * Declares a list page that adds just a constructor to OrderListBody, taking the receive orders
 * controller by pointer.
 */
#pragma once

#include "presentation/pages/orders/common/order_list_body.h"

class ListOfReceiveOrdersController;

// The register of receive orders (OrdersRoutes::receiveOrders).
class ListOfReceiveOrdersPage : public OrderListBody
{
    Q_OBJECT
public:
    explicit ListOfReceiveOrdersPage(ListOfReceiveOrdersController *controller, QWidget *parent = nullptr);
};
