#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of transfers, pay-for-us orders and bank transfer requests. The transfer to
// The route names of transfers, pay-for-us orders and bank transfer requests, all with their
// pages: the transfer to account, the pay-for-us order and its register in this area
// (entries() in transfers_routes.cpp), the bank transfer request in the banks area
// (BanksRoutes::entries()).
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

// The entries of the route table that have their page and binding.
QList<RouteEntry> entries();
} // namespace TransfersRoutes
