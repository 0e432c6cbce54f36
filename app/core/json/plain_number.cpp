#include "core/json/plain_number.h"

#include "core/json/system_map.h"

#include <QLocale>

#include <cmath>

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    // -0 reads as 0.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString plainNumber(const QVariant &value)
{
    if (systemIsInteger(value))
        return value.toString();
    if (systemIsDecimal(value))
        return plainNumber(value.toDouble());
    return {};
}

QString plainNumberOfServer(const QVariant &value)
{
    // A decimal no double holds whole has no digits of the server's to show:
    // the dash, never an exponent (a number field refuses it on save).
    if (systemIsDecimal(value) && !systemIsReadableFigure(value.toDouble()))
        return QStringLiteral("\u2014");
    const QVariant number = systemNum(value);
    if (number.isValid()) {
        const QString text = plainNumber(number);
        if (!text.isEmpty())
            return text;
    }
    return systemStr(value);
}
