/*
 * Does the arithmetic of a trade on plain doubles and keeps nothing between calls. Fees from
 * calcTradeFees go into tradeSettlement, which adds or takes them off each side. For the same
 * sign, tradeRateOf undoes an unrounded tradeAgainstAmount.
 */
#include "presentation/pages/trading/common/trade_calculators.h"

#include <cmath>

TradeFees calcTradeFees(int tradeType, double amount, double chargePrcnt, double commissionPrcnt,
                        double againstAmount)
{
    const bool buying = tradeType != 0;
    TradeFees fees;
    // Buying 1000 against 50000 with a commission of 2 percent gives a charge of 20; with -2 it
    // gives a discountRc of 20 and no charge.
    const double first = commissionPrcnt / 100.0 * (buying ? amount : againstAmount);
    if (commissionPrcnt >= 0)
        fees.charge = first;
    else
        fees.discountRc = std::fabs(first);
    // The other side is the base here: in the same purchase a charge of 1 percent takes 500 from
    // the 50000 into commission.
    const double second = chargePrcnt / 100.0 * (buying ? againstAmount : amount);
    if (chargePrcnt >= 0)
        fees.commission = second;
    else
        fees.discountPy = std::fabs(second);
    return fees;
}

double tradeRoundHalfAway(double value)
{
    return std::round(value);
}

double tradeAgainstAmount(int sign, double amount, double rate, bool whole)
{
    double against = 0.0;
    // The zero test also guards the division. An amount of 100 at rate 4 gives 25 when sign is 1,
    // else 400.
    if (amount != 0.0 && rate != 0.0)
        against = sign == 1 ? amount / rate : amount * rate;
    return whole ? tradeRoundHalfAway(against) : against;
}

double tradeRateOf(int sign, double amount, double againstAmount)
{
    if (amount == 0.0)
        return 0.0;
    if (sign != 1)
        return againstAmount / amount;
    // Undoes the division: 100 against 25 gives back the rate 4.
    return againstAmount == 0.0 ? 0.0 : amount / againstAmount;
}

TradeReference tradeReference(TradeBaseSide base, double baseRate, double amount, double againstAmount)
{
    TradeReference out;
    if (baseRate <= 0)
        return out;
    switch (base) {
    case TradeBaseSide::currency:
        out.total = amount;
        break;
    case TradeBaseSide::against:
        out.total = againstAmount;
        break;
    case TradeBaseSide::none:
        // Neither side is the reference, so the against amount is converted: 200 at a base rate of
        // 1.5 makes 300, and for an amount of 100 the rate is 3.
        out.total = baseRate * againstAmount;
        break;
    }
    out.rate = amount <= 0 ? 0.0 : out.total / amount;
    out.inverse = out.rate == 0.0 ? 0.0 : 1.0 / out.rate;
    return out;
}

TradeSettlement tradeSettlement(int tradeType, double amount, double againstAmount, const TradeFees &fees)
{
    TradeSettlement out;
    // Buying 1000 against 50000 with a charge of 20 and a commission of 500 gives 1020 received
    // and 49500 payable; a sale swaps the two amounts but not the fees.
    if (tradeType == 1) {
        out.received = amount + fees.charge - fees.discountRc;
        out.payable = againstAmount - fees.commission + fees.discountPy;
    } else {
        out.received = againstAmount + fees.charge - fees.discountRc;
        out.payable = amount - fees.commission + fees.discountPy;
    }
    return out;
}
