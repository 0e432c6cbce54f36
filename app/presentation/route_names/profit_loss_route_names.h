#pragma once

#include <QString>
#include <QStringList>

// The route names of profit and loss, with the pages built so far ; the others open placeholder pages, and other
// areas already lead there.
namespace ProfitLossRoutes {
inline const QString profitLossPage = QStringLiteral("/profit_loss_page");
inline const QString overallPl = QStringLiteral("/reports/overall_pl");
inline const QString dailyPl = QStringLiteral("/reports/daily_pl");
inline const QString monthlyPl = QStringLiteral("/reports/monthly_pl");
inline const QString partnersPl = QStringLiteral("/reports/partners_pl");
inline const QString dailySoldProfit = QStringLiteral("/reports/daily_sold_profit");
inline const QString economicTrades = QStringLiteral("/reports/economic_trades");
inline const QString forexSummary = QStringLiteral("/reports/forex_summary");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {profitLossPage}; }
inline QStringList reports() { return {overallPl, dailyPl, monthlyPl, partnersPl, dailySoldProfit, economicTrades, forexSummary}; }
// All of them.
inline QStringList names() { return panelPages() + reports(); }
// The names with a page, in the route table's order: all of them.
inline QStringList built() { return names(); }

} // namespace ProfitLossRoutes
