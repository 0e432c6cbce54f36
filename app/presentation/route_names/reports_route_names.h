#pragma once

#include <QString>
#include <QStringList>

// The route names of financial reports; those in built() have their pages , the others open placeholder pages, and other areas already lead there.
// The bank and cash balances, laid out between the daily receipts and payments and the income
// and expense, are the banks area's.
namespace ReportsRoutes {
inline const QString trialBalance = QStringLiteral("/reports/trial_balance");
inline const QString balanceSheet = QStringLiteral("/reports/balance_sheet");
inline const QString detailedBalanceSheet = QStringLiteral("/reports/detailed_balance_sheet");
inline const QString capital = QStringLiteral("/reports/capital");
inline const QString accountBalanceChanges = QStringLiteral("/reports/account_balance_changes");
inline const QString dailyReceiptsPayments = QStringLiteral("/reports/daily_receipts_payments");
inline const QString incomeExpense = QStringLiteral("/reports/income_expense");

// By kind, each in the route table's order.
inline QStringList balanceReports() { return {trialBalance, balanceSheet, detailedBalanceSheet, capital, accountBalanceChanges}; }
inline QStringList dailyReports() { return {dailyReceiptsPayments}; }
inline QStringList incomeReports() { return {incomeExpense}; }
// All of them.
inline QStringList names() { return balanceReports() + dailyReports() + incomeReports(); }
// The names with their pages: all of them.
inline QStringList built() { return names(); }

} // namespace ReportsRoutes
