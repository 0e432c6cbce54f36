#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of account forms, for every area that leads here; the entries (page and binding)
// of those built are in accounts_routes.cpp, the others open placeholder pages.
namespace AccountsRoutes {
inline const QString createCustomer = QStringLiteral("/accounts/create_customer");
inline const QString createExchange = QStringLiteral("/accounts/create_exchange");
inline const QString createBank = QStringLiteral("/accounts/create_bank");
inline const QString bankChecks = QStringLiteral("/accounts/bank_checks");
inline const QString customerGroupingCreate = QStringLiteral("/accounts/customer_grouping_create");
inline const QString customerGrouping = QStringLiteral("/accounts/customer_grouping");
inline const QString customerSubsidiary = QStringLiteral("/accounts/customer_subsidiary");
inline const QString createFundBox = QStringLiteral("/accounts/create_fund_box");
inline const QString createLiquidity = QStringLiteral("/accounts/create_liquidity");
inline const QString createOtherAccount = QStringLiteral("/accounts/create_other_account");
inline const QString createOtherAccounts = QStringLiteral("/accounts/create_other_accounts");
inline const QString createEmployees = QStringLiteral("/accounts/create_employees");
inline const QString linkedAccounts = QStringLiteral("/accounts/linked_accounts");

// In the route table's order.
inline QStringList names()
{
    return {
        createCustomer,
        createExchange,
        createBank,
        bankChecks,
        customerGroupingCreate,
        customerGrouping,
        customerSubsidiary,
        createFundBox,
        createLiquidity,
        createOtherAccount,
        createOtherAccounts,
        createEmployees,
        linkedAccounts,
    };
}

// The names whose pages are built: the customer and exchange company editors and the account
// boxes here, the bank account form and the cheque books by the banks area.
inline QStringList built()
{
    return {createCustomer, createExchange, createBank, bankChecks, createFundBox, createLiquidity,
            createOtherAccount, createOtherAccounts, createEmployees, linkedAccounts};
}

// The entries of the route table: each name built here with its page and binding.
QList<RouteEntry> entries();
// The customer editor also opens an account's details, under the route name given.
RouteEntry accountDetailsEntry(const QString &name);
} // namespace AccountsRoutes
