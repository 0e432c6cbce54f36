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
