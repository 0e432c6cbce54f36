#pragma once

#include <QString>
#include <QStringList>

// The route names of debtors and creditors and their reports, for every area that leads here; the
// entries (page and binding) are in debtors_routes.cpp. The table lays out an account's statement
// (StatementRoutes) and details (AccountsRoutes) after these reports.
namespace DebtorsRoutes {
inline const QString debtorsPage = QStringLiteral("/debtors_page");
inline const QString debtorsList = QStringLiteral("/reports/debtors_list");
inline const QString debtorsSummary = QStringLiteral("/reports/debtors_summary");
inline const QString debtorsAllCurrencies = QStringLiteral("/reports/debtors_all_currencies");
inline const QString accountBalance = QStringLiteral("/debtors/account_balance");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {debtorsPage}; }
inline QStringList reports() { return {debtorsList, debtorsSummary, debtorsAllCurrencies, accountBalance}; }
// All of them.
inline QStringList names() { return panelPages() + reports(); }

} // namespace DebtorsRoutes
