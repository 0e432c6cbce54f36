#pragma once

#include <QString>
#include <QStringList>

// The route names of transfers and pay-for-us orders, all with their pages: the transfer to
// account, the pay-for-us order and its register . The bank
// transfer request, laid out after these forms, is the banks area's.
namespace TransfersRoutes {
inline const QString transferToAccount = QStringLiteral("/ops/transfer_to_account");
inline const QString transferPayForUs = QStringLiteral("/ops/transfer_pay_for_us");
inline const QString payForUs = QStringLiteral("/lists/pay_for_us");

// By kind, each in the route table's order.
inline QStringList voucherForms() { return {transferToAccount, transferPayForUs}; }
inline QStringList registers() { return {payForUs}; }
// All of them.
inline QStringList names() { return voucherForms() + registers(); }

} // namespace TransfersRoutes
