/*
 * Ties the shared order page to a receive order controller, so another kind cannot be passed.
 */
#pragma once

#include "presentation/pages/orders/common/order_form_page.h"

class ReceiveOrderController;

// The receive order page (OrdersRoutes::receiveOrder).
class ReceiveOrderPage : public OrderFormPage
{
    Q_OBJECT
public:
    explicit ReceiveOrderPage(ReceiveOrderController *controller, QWidget *parent = nullptr);
};
