#pragma once

#include <QString>
#include <QStringList>

// The route names of trade desk, currency balance, trade vouchers and their registers, for every
// area that leads here.
namespace TradingRoutes {
inline const QString dealAlertPage = QStringLiteral("/deal_alert_page");
inline const QString tomanBalancePage = QStringLiteral("/toman_balance_page");
inline const QString buySell = QStringLiteral("/ops/buy_sell");
inline const QString doubleBuySell = QStringLiteral("/ops/double_buy_sell");
inline const QString cashBuySell = QStringLiteral("/ops/cash_buy_sell");
inline const QString dailyTransactions = QStringLiteral("/lists/daily_transactions");
inline const QString doubleTrades = QStringLiteral("/lists/double_trades");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {dealAlertPage, tomanBalancePage}; }
inline QStringList voucherForms() { return {buySell, doubleBuySell, cashBuySell}; }
inline QStringList registers() { return {dailyTransactions, doubleTrades}; }
// All of them.
inline QStringList names() { return panelPages() + voucherForms() + registers(); }

} // namespace TradingRoutes
