#pragma once

#include <QString>
#include <QVariantMap>

// One transaction allocated to a pay-for-us order: its amount, transaction
// number, remark, date ("yyyy-MM-dd") and time ("HH:mm:ss").
struct TfAllocationRow
{
    double amount = 0;
    QString transNo;
    QString remark;
    QString date;
    QString time;

    // A row of a loaded order.
    static TfAllocationRow fromMap(const QVariantMap &map);
    // The row as the order body carries it.
    QVariantMap toJson() const;

    bool operator==(const TfAllocationRow &) const = default;
};
