#include "presentation/widgets/amount_text.h"

#include "presentation/widgets/typed_number.h"

#include <QLocale>

QString amountText(double value, int maxDecimals)
{
    // The default locale follows the chosen language; read it on every call.
    const QLocale locale;
    QString text = locale.toString(value, 'f', maxDecimals);
    const QString point = locale.decimalPoint();
    if (maxDecimals > 0 && text.contains(point)) {
        const QString zero = locale.zeroDigit();
        while (text.endsWith(zero))
            text.chop(zero.size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString amountTextOfTyped(const QString &typed)
{
    const std::optional<QString> read = typedNumberText(typed);
    if (!read)
        return typed;
    const QString plain = *read;
    const double value = QLocale::c().toDouble(plain);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(plain.size() - point - 1);
    return amountText(value, decimals);
}

QString wholeNumberText(qint64 value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString labelledNumber(const QString &label, qint64 value)
{
    return label + QStringLiteral(": ") + wholeNumberText(value);
}
