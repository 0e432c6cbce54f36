#pragma once

#include <QString>
#include <QStringList>

// The route names of account forms and an account's details, for every area that leads here; the
// entries (page and binding) are in accounts_routes.cpp. The table lays out the banks' and the
// customers' account pages (BanksRoutes, CustomersRoutes) between the editors and the boxes.
namespace AccountsRoutes {
inline const QString createCustomer = QStringLiteral("/accounts/create_customer");
inline const QString createExchange = QStringLiteral("/accounts/create_exchange");
inline const QString createFundBox = QStringLiteral("/accounts/create_fund_box");
inline const QString createLiquidity = QStringLiteral("/accounts/create_liquidity");
inline const QString createOtherAccount = QStringLiteral("/accounts/create_other_account");
inline const QString createOtherAccounts = QStringLiteral("/accounts/create_other_accounts");
inline const QString createEmployees = QStringLiteral("/accounts/create_employees");
inline const QString linkedAccounts = QStringLiteral("/accounts/linked_accounts");
inline const QString accountDetails = QStringLiteral("/debtors/account_details");

// By kind, each in the route table's order.
// The customer and exchange company editors.
inline QStringList editors() { return {createCustomer, createExchange}; }
// The account boxes.
inline QStringList boxes()
{
    return {createFundBox, createLiquidity, createOtherAccount, createOtherAccounts, createEmployees, linkedAccounts};
}
// An account's details (the customer editor), among the debtors' reports after an account's statement.
inline QStringList accountPages() { return {accountDetails}; }
// All of them.
inline QStringList names() { return editors() + boxes() + accountPages(); }

} // namespace AccountsRoutes
