/*
 * Narrows the shared order page to a payment order controller, which the constructor takes by
 * pointer.
 */
#pragma once

#include "presentation/pages/orders/common/order_form_page.h"

class PaymentOrderController;

// The payment order page (OrdersRoutes::paymentOrder).
class PaymentOrderPage : public OrderFormPage
{
    Q_OBJECT
public:
    explicit PaymentOrderPage(PaymentOrderController *controller, QWidget *parent = nullptr);
};
