#include "presentation/pages/trading/common/trade_calculators.h"

#include <cmath>

TradeFees calcTradeFees(int tradeType, double amount, double chargePrcnt, double commissionPrcnt,
                        double againstAmount)
{
    const bool buying = tradeType != 0;
    TradeFees fees;
    const double first = commissionPrcnt / 100.0 * (buying ? amount : againstAmount);
    if (commissionPrcnt >= 0)
        fees.charge = first;
    else
        fees.discountRc = std::fabs(first);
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
