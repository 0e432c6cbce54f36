#pragma once

#include <QString>
#include <QStringList>

// The route names of customers and partner commission. The area is not built yet: its routes open
// placeholder pages, and other areas already lead there.
namespace CustomersRoutes {
inline const QString customersPage = QStringLiteral("/customers_page");
inline const QString partnerCommission = QStringLiteral("/ops/partner_commission");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {customersPage}; }
inline QStringList voucherForms() { return {partnerCommission}; }
// All of them.
inline QStringList names() { return panelPages() + voucherForms(); }
} // namespace CustomersRoutes
