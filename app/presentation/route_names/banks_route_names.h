#pragma once

#include <QString>
#include <QStringList>

// The route names of the firm's banks, bank vouchers, bank registers, the bank accounts and cheque
// books among the account pages, and the bank and cash balances report.
namespace BanksRoutes {
inline const QString banksPage = QStringLiteral("/banks_page");
inline const QString bankDeposit = QStringLiteral("/ops/bank_deposit");
inline const QString bankPay = QStringLiteral("/ops/bank_pay");
inline const QString bankInter = QStringLiteral("/ops/bank_inter");
inline const QString bankTransferRequest = QStringLiteral("/ops/bank_transfer_request");
inline const QString bankTransferRequests = QStringLiteral("/lists/bank_transfer_requests");
inline const QString customerBankDeposits = QStringLiteral("/lists/customer_bank_deposits");
inline const QString bankTransactionNumbers = QStringLiteral("/lists/bank_transaction_numbers");
inline const QString bankConfirmations = QStringLiteral("/lists/bank_confirmations");
inline const QString createBank = QStringLiteral("/accounts/create_bank");
inline const QString bankChecks = QStringLiteral("/accounts/bank_checks");
inline const QString bankCashBalances = QStringLiteral("/reports/bank_cash_balances");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {banksPage}; }
inline QStringList voucherForms() { return {bankDeposit, bankPay, bankInter}; }
// The bank transfer request, which the table lays out after the transfers' forms.
inline QStringList transferRequestForms() { return {bankTransferRequest}; }
inline QStringList registers()
{
    return {bankTransferRequests, customerBankDeposits, bankTransactionNumbers, bankConfirmations};
}
// Among the account pages, after the customer and exchange company editors.
inline QStringList accountPages() { return {createBank, bankChecks}; }
// Among the flow reports, after the daily receipts and payments.
inline QStringList reports() { return {bankCashBalances}; }
// All of them.
inline QStringList names()
{
    return panelPages() + voucherForms() + transferRequestForms() + registers() + accountPages() + reports();
}

} // namespace BanksRoutes
