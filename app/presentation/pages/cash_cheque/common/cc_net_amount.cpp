/*
 * Reads typed amount texts into numbers and combines three of them into a voucher's net sum, all
 * through the same reading.
 */
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"

#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/widgets/typed_number.h"

#include <cmath>

QVariant ccReadAmount(const QString &text)
{
    const QString cleaned = typedNumberText(text).value_or(QString());
    bool ok = false;
    // Whole numbers are tried first, so a long one keeps every digit instead of being rounded by a
    // double.
    const qlonglong whole = cleaned.toLongLong(&ok);
    if (ok)
        return whole;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return qlonglong(0);
    // "1250.0" is still a whole amount.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return qlonglong(value);
    return value;
}

double ccAmountValue(const QString &text)
{
    return ccReadAmount(text).toDouble();
}

double ccNetAmount(const QString &amount, const QString &expense, const QString &revenue, bool receive)
{
    const double a = ccAmountValue(amount);
    const double e = ccAmountValue(expense);
    const double r = ccAmountValue(revenue);
    // With amount 100, expense 10 and revenue 4, receive gives 106 and pay gives 94.
    return receive ? a + e - r : a - e + r;
}
