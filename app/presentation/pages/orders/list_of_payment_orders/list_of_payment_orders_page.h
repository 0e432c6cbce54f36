/*
 * Declares a list page that adds just a constructor to OrderListBody, taking the payment orders
 * controller by pointer.
 */
#pragma once

#include "presentation/pages/orders/common/order_list_body.h"

class ListOfPaymentOrdersController;

// The register of payment orders (OrdersRoutes::paymentOrders).
class ListOfPaymentOrdersPage : public OrderListBody
{
    Q_OBJECT
public:
    explicit ListOfPaymentOrdersPage(ListOfPaymentOrdersController *controller, QWidget *parent = nullptr);
};
