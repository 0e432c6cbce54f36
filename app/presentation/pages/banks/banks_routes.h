#pragma once

#include <QString>
#include <QStringList>

// The route names of the firm's banks and bank vouchers. The area is not built yet: its routes
// open placeholder pages, and other areas already lead there.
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
} // namespace BanksRoutes
