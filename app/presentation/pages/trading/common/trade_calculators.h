#pragma once

// The four fee amounts of a trade. The commission percentage yields the fee
// stored as charge (on the side the firm receives), the charge percentage the
// fee stored as commission (on the side it pays); a negative percentage turns
// its fee into a discount of the same size.
struct TradeFees
{
    double charge = 0.0;
    double discountRc = 0.0;
    double commission = 0.0;
    double discountPy = 0.0;

    bool operator==(const TradeFees &) const = default;
};

// tradeType 0: the firm sells the currency, 1: it buys it.
TradeFees calcTradeFees(int tradeType, double amount, double chargePrcnt, double commissionPrcnt,
                        double againstAmount);

// Rounds to a whole number, halves away from zero.
double tradeRoundHalfAway(double value);

// The against amount of amount at rate: divided by the rate when sign is 1,
// multiplied otherwise; 0 when either is 0. Whole: rounded half away from zero.
double tradeAgainstAmount(int sign, double amount, double rate, bool whole = false);
// The rate that turns amount into againstAmount; 0 when it cannot.
double tradeRateOf(int sign, double amount, double againstAmount);

// Which side of the trade is the reference (base) currency.
enum class TradeBaseSide { none, currency, against };

// The trade in the reference currency: its total, the rate of one unit of
// the amount, and that rate's inverse.
struct TradeReference
{
    double total = 0.0;
    double rate = 0.0;
    double inverse = 0.0;

    bool operator==(const TradeReference &) const = default;
};

// baseRate: the against currency's rate to the reference one; none (0 or
// less) gives no reference at all.
TradeReference tradeReference(TradeBaseSide base, double baseRate, double amount, double againstAmount);

// What the firm receives and pays once the fees are in.
struct TradeSettlement
{
    double received = 0.0;
    double payable = 0.0;

    bool operator==(const TradeSettlement &) const = default;
};

// tradeType 0: the firm sells the amount for the against amount; 1: it buys it.
TradeSettlement tradeSettlement(int tradeType, double amount, double againstAmount, const TradeFees &fees);
