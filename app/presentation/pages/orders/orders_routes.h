#pragma once

#include <QString>
#include <QStringList>

// The route names of payment and receive orders. The area is not built yet: its routes open
// placeholder pages, and other areas already lead there.
namespace OrdersRoutes {
inline const QString paymentOrder = QStringLiteral("/ops/payment_order");
inline const QString receiveOrder = QStringLiteral("/ops/receive_order");
inline const QString paymentOrders = QStringLiteral("/lists/payment_orders");
inline const QString receiveOrders = QStringLiteral("/lists/receive_orders");

// By kind, each in the route table's order.
inline QStringList voucherForms() { return {paymentOrder, receiveOrder}; }
inline QStringList registers() { return {paymentOrders, receiveOrders}; }
// All of them.
inline QStringList names() { return voucherForms() + registers(); }
} // namespace OrdersRoutes
