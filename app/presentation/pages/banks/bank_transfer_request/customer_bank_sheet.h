#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

#include <optional>

// The banks recorded for the requesting account, one row each (bank name over
// account number, the preferred one checked); completes with the tapped row,
// or none when dismissed.
QCoro::Task<std::optional<QVariantMap>> pickRequestCustomerBank(QList<QVariantMap> rows);

// A customer bank row's bank name and account number: "bname" else
// "bankName", "bnumber" else "accountNumber", trimmed, "" when missing.
QString customerBankName(const QVariantMap &row);
QString customerBankNumber(const QVariantMap &row);
