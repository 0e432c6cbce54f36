#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The filter of a debtors and creditors export.
struct DebtorsAndCreditorsRequest
{
    std::optional<QString> fromDate;
    std::optional<QString> toDate;
    std::optional<QString> currencyIds;
    std::optional<qint64> ledgerIds;
    qint64 groupId = 0;
    qint64 format = 0;
    std::optional<qint64> byGroup;

    QVariantMap toJson() const;
};
