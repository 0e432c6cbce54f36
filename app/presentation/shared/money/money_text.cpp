#include "presentation/shared/money/money_text.h"

#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/typed_number.h"

#include <QtNumeric>

#include <algorithm>

int moneyDigits(qint64 digits)
{
    return int(std::clamp<qint64>(digits, 0, kMoneyMaxDigits));
}

QString moneyText(std::optional<double> value, std::optional<qint64> roundTo)
{
    if (!value)
        return QStringLiteral("0");
    return amountText(*value, roundTo ? moneyDigits(*roundTo) : kMoneyMaxDigits);
}

QString rateText(double rate)
{
    return amountText(rate, kMoneyMaxDigits);
}

QVariant readAmount(const QString &text)
{
    const QString clean = typedNumberText(text).value_or(QString());
    bool ok = false;
    const qlonglong whole = clean.toLongLong(&ok);
    if (ok)
        return whole;
    const double decimal = clean.toDouble(&ok);
    if (ok && qIsFinite(decimal))
        return decimal;
    return qlonglong(0);
}

double readAmountValue(const QString &text)
{
    return readAmount(text).toDouble();
}
