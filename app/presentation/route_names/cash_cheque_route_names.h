#pragma once

#include <QString>
#include <QStringList>

// The route names of cash and cheque vouchers, cheque registers and cheque books, for every area
// that leads here.
namespace CashChequeRoutes {
inline const QString receiveCash = QStringLiteral("/ops/receive_cash");
inline const QString payCash = QStringLiteral("/ops/pay_cash");
inline const QString receiveCheque = QStringLiteral("/ops/receive_cheque");
inline const QString payCheque = QStringLiteral("/ops/pay_cheque");
inline const QString checksReceived = QStringLiteral("/lists/checks_received");
inline const QString checksIssued = QStringLiteral("/lists/checks_issued");
inline const QString checkbookStatus = QStringLiteral("/lists/checkbook_status");

// By kind, each in the route table's order.
inline QStringList voucherForms() { return {receiveCash, payCash, receiveCheque, payCheque}; }
inline QStringList registers() { return {checksReceived, checksIssued, checkbookStatus}; }
// All of them.
inline QStringList names() { return voucherForms() + registers(); }

} // namespace CashChequeRoutes
