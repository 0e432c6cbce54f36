#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

#include <optional>

// The banks recorded for the debit account, one row each (bank name over
// account number); completes with the tapped row, or none when dismissed.
QCoro::Task<std::optional<QVariantMap>> pickBeneficiaryBank(QList<QVariantMap> rows);
