#pragma once

#include <QString>
#include <QVariantMap>

// One row of "/default-rates". sign 0 multiplies by the rate, 1 divides;
// aid 0 is the branch-wide rate. The rates page also shows the ranges and the
// last change, and sends the row back with the other values as it read them.
struct RemittDefaultRate
{
    qint64 cry = 0;
    qint64 aid = 0;
    int sign = 0;
    double buyRate = 0.0;
    double sellRate = 0.0;
    double midRate = 0.0;
    QString cryName;
    qint64 brid = 0;
    double hBuyRate = 0.0;
    double hSellRate = 0.0;
    double minBuyRate = 0.0;
    double maxBuyRate = 0.0;
    double minSellRate = 0.0;
    double maxSellRate = 0.0;
    QString changeDatetime;
    // 0 up, 1 down, anything else no change.
    qint64 changeType = 2;
    double buyUp = 0.0;
    double sellDown = 0.0;

    static RemittDefaultRate fromJson(const QVariantMap &row);
    bool operator==(const RemittDefaultRate &) const = default;
};
