#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of the firm's banks, bank vouchers and bank registers; the entries (page and
// binding) of the pages built so far are in banks_routes.cpp, with the bank transfer request
// form, whose route the transfers area names.
namespace BanksRoutes {
inline const QString banksPage = QStringLiteral("/banks_page");
inline const QString bankDeposit = QStringLiteral("/ops/bank_deposit");
inline const QString bankPay = QStringLiteral("/ops/bank_pay");
inline const QString bankInter = QStringLiteral("/ops/bank_inter");
inline const QString bankTransferRequests = QStringLiteral("/lists/bank_transfer_requests");
inline const QString customerBankDeposits = QStringLiteral("/lists/customer_bank_deposits");
inline const QString bankTransactionNumbers = QStringLiteral("/lists/bank_transaction_numbers");
inline const QString bankConfirmations = QStringLiteral("/lists/bank_confirmations");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {banksPage}; }
inline QStringList voucherForms() { return {bankDeposit, bankPay, bankInter}; }
inline QStringList registers()
{
    return {bankTransferRequests, customerBankDeposits, bankTransactionNumbers, bankConfirmations};
}
// All of them.
inline QStringList names() { return panelPages() + voucherForms() + registers(); }

// The names entries() serves.
inline QStringList built() { return names(); }

// The entries of the route table: each built name with its page and binding, the bank
// account form, whose route the accounts area names, and the bank transfer request form.
QList<RouteEntry> entries();
} // namespace BanksRoutes
