#pragma once

#include <QString>
#include <QStringList>

// The route names of debtors and creditors, and the account pages. The area is not built yet: its
// routes open placeholder pages, and other areas already lead there.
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
} // namespace DebtorsRoutes
