#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One line of a partner commission voucher: an amount in one currency, paid to
// the partner or received from it.
struct CommissionLine
{
    double amount = 0;
    qint64 cry = 0;
    QString remark;
    bool isPaidToParty = true;

    static CommissionLine fromJson(const QVariantMap &map);
    QVariantMap toJson() const;

    bool operator==(const CommissionLine &other) const = default;
};

Q_DECLARE_METATYPE(CommissionLine)
