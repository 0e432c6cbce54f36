/*
 * Finds a currency's row and reads one rate from it. Both refRate and cashBaseRate start from
 * rateRowOf, but they prefer the row's rates in a different order, and refRate drops only a zero
 * while cashBaseRate also drops negatives.
 */
#include "presentation/pages/trading/common/trade_default_rates.h"

#include "presentation/shared/trades/trades_shared.h"

// The pointer leads into m_rows, so it must not be kept once this object is gone or replaced.
const RemittDefaultRate *TradeDefaultRates::rateRowOf(qint64 currency) const
{
    const RemittDefaultRate *first = nullptr;
    for (const RemittDefaultRate &row : m_rows) {
        if (row.cry != currency)
            continue;
        // A row with aid 0 wins even after others: with aids 7 and 0 in that order, the second is
        // returned.
        if (row.aid == 0)
            return &row;
        if (!first)
            first = &row;
    }
    return first;
}

double TradeDefaultRates::referenceRate(const RemittDefaultRate &row)
{
    if (row.midRate != 0.0)
        return row.midRate;
    return row.buyRate != 0.0 ? row.buyRate : row.sellRate;
}

std::optional<double> TradeDefaultRates::refRate(std::optional<qint64> currency) const
{
    if (!currency)
        return std::nullopt;
    // Tested before the lookup, so the base currency needs no row.
    if (currency == TradesScope::baseCurrencyId())
        return 1.0;
    const RemittDefaultRate *row = rateRowOf(*currency);
    const double rate = row ? referenceRate(*row) : 0.0;
    return rate == 0.0 ? std::nullopt : std::optional<double>(rate);
}

std::optional<double> TradeDefaultRates::cashBaseRate(std::optional<qint64> currency) const
{
    const RemittDefaultRate *row = currency ? rateRowOf(*currency) : nullptr;
    if (!row)
        return std::nullopt;
    // Only an exact 0 falls through to the next rate: a buy rate of -1 with a mid rate of 5 yields
    // none, not 5.
    double rate = row->buyRate;
    if (rate == 0.0)
        rate = row->midRate;
    if (rate == 0.0)
        rate = row->sellRate;
    return rate > 0.0 ? std::optional<double>(rate) : std::nullopt;
}
