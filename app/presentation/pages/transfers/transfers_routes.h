#pragma once

#include <QString>
#include <QStringList>

// The route names of transfers, pay-for-us orders and bank transfer requests. The area is not
// built yet: its routes open placeholder pages, and other areas already lead there.
namespace TransfersRoutes {
inline const QString transferToAccount = QStringLiteral("/ops/transfer_to_account");
inline const QString transferPayForUs = QStringLiteral("/ops/transfer_pay_for_us");
inline const QString bankTransferRequest = QStringLiteral("/ops/bank_transfer_request");
inline const QString payForUs = QStringLiteral("/lists/pay_for_us");

// By kind, each in the route table's order.
inline QStringList voucherForms() { return {transferToAccount, transferPayForUs, bankTransferRequest}; }
inline QStringList registers() { return {payForUs}; }
// All of them.
inline QStringList names() { return voucherForms() + registers(); }
} // namespace TransfersRoutes
