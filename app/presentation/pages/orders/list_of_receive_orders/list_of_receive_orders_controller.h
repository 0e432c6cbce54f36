/*
 * Narrows the shared order list controller to receive orders: isPay() answers false and the rest
 * is inherited.
 */
#pragma once

#include "presentation/pages/orders/common/order_list_controller.h"

// The register of receive orders.
class ListOfReceiveOrdersController : public OrderListController
{
    Q_OBJECT
public:
    explicit ListOfReceiveOrdersController(QObject *parent = nullptr)
        : OrderListController(parent)
    {
    }

    bool isPay() const override { return false; }
};
