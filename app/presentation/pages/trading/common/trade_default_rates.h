#pragma once

#include "presentation/shared/remittances/remittance_default_rate.h"

#include <QList>

#include <optional>

// The branch's default rates as the trade forms read them for the base-rate
// box: a currency's row, and the rate the box takes from it.
class TradeDefaultRates
{
public:
    TradeDefaultRates() = default;
    explicit TradeDefaultRates(QList<RemittDefaultRate> rows) : m_rows(std::move(rows)) {}

    const QList<RemittDefaultRate> &rows() const { return m_rows; }

    // The currency's branch-wide row (aid 0), else its first; none when it has none.
    const RemittDefaultRate *rateRowOf(qint64 currency) const;
    // The row's mid rate, else its buy rate, else its sell rate; 0 when all are.
    static double referenceRate(const RemittDefaultRate &row);
    // The currency's rate to the base currency: 1 for the base currency
    // itself, else its row's reference rate; none without a row or a rate.
    std::optional<double> refRate(std::optional<qint64> currency) const;
    // The cash form's base rate of the currency: its row's buy rate, else its
    // mid, else its sell rate; none when that is not above 0.
    std::optional<double> cashBaseRate(std::optional<qint64> currency) const;

private:
    QList<RemittDefaultRate> m_rows;
};
