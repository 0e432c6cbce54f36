#pragma once

#include <QString>
#include <QStringList>

// The route names of customers, customer groups and subsidiary ledgers, and partner commission, for
// every area that leads here.
namespace CustomersRoutes {
inline const QString customersPage = QStringLiteral("/customers_page");
inline const QString customerGroupingCreate = QStringLiteral("/accounts/customer_grouping_create");
inline const QString customerGrouping = QStringLiteral("/accounts/customer_grouping");
inline const QString customerSubsidiary = QStringLiteral("/accounts/customer_subsidiary");
inline const QString partnerCommission = QStringLiteral("/ops/partner_commission");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {customersPage}; }
// Among the account pages, after the bank accounts and cheque books.
inline QStringList accountPages() { return {customerGroupingCreate, customerGrouping, customerSubsidiary}; }
inline QStringList voucherForms() { return {partnerCommission}; }
// All of them.
inline QStringList names() { return panelPages() + accountPages() + voucherForms(); }

} // namespace CustomersRoutes
