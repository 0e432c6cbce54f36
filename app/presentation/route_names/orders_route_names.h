#pragma once

#include <QString>
#include <QStringList>

// The route names of payment and receive orders, for every area that leads
// here; the entries of the built pages are in orders_routes.cpp.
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
// The ones with pages of their own: all of them.
inline QStringList built() { return names(); }

} // namespace OrdersRoutes
