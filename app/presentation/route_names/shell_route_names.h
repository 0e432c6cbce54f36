#pragma once

#include <QString>
#include <QStringList>

// The route names of splash, sign-in, web panel, root tabs and the operation hubs, for every area
// that leads here.
namespace ShellRoutes {
inline const QString splash = QStringLiteral("/");
inline const QString login = QStringLiteral("/login");
inline const QString panelWebview = QStringLiteral("/panel_webview");
inline const QString rootPage = QStringLiteral("/root_page");
inline const QString homePage = QStringLiteral("/home_page");
inline const QString profilePage = QStringLiteral("/profile_page");
inline const QString cashChequeHub = QStringLiteral("/ops/cash_cheque");
inline const QString bankOperationsHub = QStringLiteral("/ops/bank_operations");
inline const QString receivePaymentOrdersHub = QStringLiteral("/ops/receive_payment_orders");

// By kind, each in the route table's order.
inline QStringList startPages() { return {splash, login, panelWebview, rootPage, homePage, profilePage}; }
inline QStringList opsHubs() { return {cashChequeHub, bankOperationsHub, receivePaymentOrdersHub}; }
// All of them.
inline QStringList names() { return startPages() + opsHubs(); }

} // namespace ShellRoutes
