#pragma once

#include <QString>
#include <QStringList>

// The route names of journal vouchers and document review, each with its
// page .
namespace JournalRoutes {
inline const QString journalVoucher = QStringLiteral("/ops/journal_voucher");
inline const QString documentReview = QStringLiteral("/lists/document_review");
inline const QString pendingVouchers = QStringLiteral("/lists/pending_vouchers");

// By kind, each in the route table's order.
inline QStringList voucherForms() { return {journalVoucher}; }
inline QStringList registers() { return {documentReview, pendingVouchers}; }
// All of them.
inline QStringList names() { return voucherForms() + registers(); }

} // namespace JournalRoutes
