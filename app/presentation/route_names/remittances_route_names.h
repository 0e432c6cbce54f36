#pragma once

#include <QString>
#include <QStringList>

// The route names of remittance vouchers and registers, for every area that leads here; the
// entries (page and binding) are in remittances_routes.cpp.
namespace RemittancesRoutes {
inline const QString remittancesPage = QStringLiteral("/remittances_page");
inline const QString sendRemittance = QStringLiteral("/ops/send_remittance");
inline const QString receiveRemittance = QStringLiteral("/ops/receive_remittance");
inline const QString sendRemittanceTt = QStringLiteral("/ops/send_remittance_tt");
inline const QString remittancesSent = QStringLiteral("/lists/remittances_sent");
inline const QString remittancesReceived = QStringLiteral("/lists/remittances_received");
inline const QString remittancesTt = QStringLiteral("/lists/remittances_tt");
inline const QString remittancesIssuing = QStringLiteral("/lists/remittances_issuing");
inline const QString remittancesIssued = QStringLiteral("/lists/remittances_issued");
inline const QString remittancesReceiving = QStringLiteral("/lists/remittances_receiving");
inline const QString remittancesReceivedRates = QStringLiteral("/lists/remittances_received_rates");
inline const QString readyFaxes = QStringLiteral("/lists/remitt_ready_faxes");

// By kind, each in the route table's order.
inline QStringList panelPages() { return {remittancesPage}; }
inline QStringList voucherForms() { return {sendRemittance, receiveRemittance, sendRemittanceTt}; }
inline QStringList registers() { return {remittancesSent, remittancesReceived, remittancesTt, remittancesIssuing, remittancesIssued, remittancesReceiving, remittancesReceivedRates, readyFaxes}; }
// All of them.
inline QStringList names() { return panelPages() + voucherForms() + registers(); }

} // namespace RemittancesRoutes
