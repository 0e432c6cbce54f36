/*
 * Narrows the shared order list controller to payment orders: isPay() answers true and the rest is
 * inherited.
 */
#pragma once

#include "presentation/pages/orders/common/order_list_controller.h"

// The register of payment orders.
class ListOfPaymentOrdersController : public OrderListController
{
    Q_OBJECT
public:
    explicit ListOfPaymentOrdersController(QObject *parent = nullptr)
        : OrderListController(parent)
    {
    }

    bool isPay() const override { return true; }
};
