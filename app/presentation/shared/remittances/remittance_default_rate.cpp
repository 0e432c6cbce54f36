/*
 * Turns one loosely typed server row into a RemittDefaultRate, reading each value by its key
 * through the tolerant system helpers. A missing or unreadable number does not fail the row; it
 * takes a default instead, so fromJson returns a complete struct for an empty map too.
 */
#include "presentation/shared/remittances/remittance_default_rate.h"

#include "core/json/system_map.h"

namespace {
// Missing and unreadable values both give 0.0, so a caller cannot tell them from a rate that
// really is zero.
double rateOf(const QVariantMap &row, const QString &key)
{
    const QVariant value = systemNum(row.value(key));
    return value.isValid() ? value.toDouble() : 0.0;
}
} // namespace

RemittDefaultRate RemittDefaultRate::fromJson(const QVariantMap &row)
{
    RemittDefaultRate rate;
    rate.cry = systemInt(row.value(QStringLiteral("cry"))).value_or(0);
    rate.aid = systemInt(row.value(QStringLiteral("aid"))).value_or(0);
    rate.sign = int(systemInt(row.value(QStringLiteral("sign"))).value_or(0));
    rate.buyRate = rateOf(row, QStringLiteral("buyRate"));
    rate.sellRate = rateOf(row, QStringLiteral("sellRate"));
    rate.midRate = rateOf(row, QStringLiteral("midRate"));
    rate.cryName = systemStr(row.value(QStringLiteral("cryName")));
    rate.brid = systemInt(row.value(QStringLiteral("brid"))).value_or(0);
    rate.hBuyRate = rateOf(row, QStringLiteral("hBuyRate"));
    rate.hSellRate = rateOf(row, QStringLiteral("hSellRate"));
    rate.minBuyRate = rateOf(row, QStringLiteral("minBuyRate"));
    rate.maxBuyRate = rateOf(row, QStringLiteral("maxBuyRate"));
    rate.minSellRate = rateOf(row, QStringLiteral("minSellRate"));
    rate.maxSellRate = rateOf(row, QStringLiteral("maxSellRate"));
    rate.changeDatetime = systemStr(row.value(QStringLiteral("changeDatetime")));
    // The fallback is 2 rather than 0, because 0 means "up": a row without this key must read as
    // no change.
    rate.changeType = systemInt(row.value(QStringLiteral("changeType"))).value_or(2);
    rate.buyUp = rateOf(row, QStringLiteral("buyUp"));
    rate.sellDown = rateOf(row, QStringLiteral("sellDown"));
    return rate;
}
