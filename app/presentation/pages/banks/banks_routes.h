#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of the firm's banks and bank vouchers, for every area that leads here; the
// entries (page and binding) of the pages built so far are in banks_routes.cpp.
namespace BanksRoutes {
inline const QString banksPage = QStringLiteral("/banks_page");
inline const QString bankDeposit = QStringLiteral("/ops/bank_deposit");
inline const QString bankPay = QStringLiteral("/ops/bank_pay");
inline const QString bankInter = QStringLiteral("/ops/bank_inter");
inline const QString customerBankDeposits = QStringLiteral("/lists/customer_bank_deposits");
inline const QString bankTransactionNumbers = QStringLiteral("/lists/bank_transaction_numbers");
inline const QString bankConfirmations = QStringLiteral("/lists/bank_confirmations");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {banksPage}; }
inline QStringList voucherForms() { return {bankDeposit, bankPay, bankInter}; }
inline QStringList registers() { return {customerBankDeposits, bankTransactionNumbers, bankConfirmations}; }
// All of them.
inline QStringList names() { return panelPages() + voucherForms() + registers(); }

// The entries of the route table: each built page with its binding. The bank account form's
// route is named by the accounts area.
QList<RouteEntry> entries();
} // namespace BanksRoutes
