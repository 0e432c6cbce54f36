#pragma once

#include "core/navigation/route_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The route names of debtors and creditors, and the account pages, for every area that leads here;
// the entries (page and binding) are in debtors_routes.cpp. The account statement's entry is the
// statement area's; the account editor is not built yet and opens a placeholder page.
namespace DebtorsRoutes {
inline const QString debtorsPage = QStringLiteral("/debtors_page");
inline const QString debtorsList = QStringLiteral("/reports/debtors_list");
inline const QString debtorsSummary = QStringLiteral("/reports/debtors_summary");
inline const QString debtorsAllCurrencies = QStringLiteral("/reports/debtors_all_currencies");
inline const QString accountBalance = QStringLiteral("/debtors/account_balance");
inline const QString accountStatement = QStringLiteral("/debtors/account_statement");
inline const QString accountDetails = QStringLiteral("/debtors/account_details");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {debtorsPage}; }
inline QStringList reports() { return {debtorsList, debtorsSummary, debtorsAllCurrencies, accountBalance, accountStatement, accountDetails}; }
// All of them.
inline QStringList names() { return panelPages() + reports(); }
// Those with a page of their own; the others open placeholders.
inline QStringList built() { return {debtorsPage, debtorsList, debtorsSummary, debtorsAllCurrencies, accountBalance, accountStatement}; }
inline QStringList notBuilt()
{
    QStringList rest = names();
    for (const QString &name : built())
        rest.removeAll(name);
    return rest;
}

// The entries of the route table: each name with its page and binding.
QList<RouteEntry> entries();
} // namespace DebtorsRoutes
