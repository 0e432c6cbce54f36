#pragma once

#include <QString>
#include <QVariantMap>

// One row of "/default-rates". sign 0 multiplies by the rate, 1 divides;
// aid 0 is the branch-wide rate.
struct RemittDefaultRate
{
    qint64 cry = 0;
    qint64 aid = 0;
    int sign = 0;
    double buyRate = 0.0;
    double sellRate = 0.0;
    double midRate = 0.0;
    QString cryName;

    static RemittDefaultRate fromJson(const QVariantMap &row);
    bool operator==(const RemittDefaultRate &) const = default;
};
