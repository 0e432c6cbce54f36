/*
 * Turns server figures into text for display and an editor's text back into a value to send.
 * rateFormatNum writes a plain figure with a dot, the form rateFigureText can parse and put into
 * the user's language. Both currency lookups pass over rows whose id does not read as an integer.
 */
#include "presentation/pages/system/common/rate_figures.h"

#include "core/json/system_map.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/typed_number.h"

#include <QLocale>
#include <QRegularExpression>

QString rateFormatNum(const QVariant &value, int maxFrac, const QString &blankText)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("\u2014");
    const QVariant read = systemNum(value);
    if (!read.isValid()) {
        const QString text = systemStr(value);
        return text.isEmpty() ? blankText : text;
    }
    const double number = read.toDouble();
    if (!systemIsReadableFigure(number))
        return unreadableFigureText();
    QString text = QString::number(number, 'f', maxFrac);
    // Without a point the zeros must stay, or 100 with maxFrac 0 would become 1. With maxFrac 8,
    // 1.50000000 becomes 1.5, and 2.00000000 first becomes "2." and then 2.
    if (text.contains(u'.')) {
        static const QRegularExpression zeros(QStringLiteral("0+$"));
        static const QRegularExpression point(QStringLiteral("\\.$"));
        text.remove(zeros);
        text.remove(point);
    }
    // A tiny negative rounds to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString rateFigureText(const QString &figure)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(figure, &ok);
    // The dash and other texts from rateFormatNum come back unchanged this way.
    if (!ok)
        return figure;
    const qsizetype point = figure.indexOf(u'.');
    // For "12.50" the point is at 2 and the size is 5, so 5 - 2 - 1 gives 2 decimals.
    const int decimals = point < 0 ? 0 : int(figure.size() - point - 1);
    return amountText(number, decimals);
}

QList<qint64> rateCurrencyIds(const QList<QVariantMap> &currencies)
{
    QList<qint64> ids;
    for (const QVariantMap &row : currencies) {
        if (const std::optional<qint64> whole = systemInt(row.value(QStringLiteral("id"))))
            ids << *whole;
    }
    return ids;
}

std::optional<QVariantMap> rateCurrencyRow(const QList<QVariantMap> &currencies, qint64 id)
{
    for (const QVariantMap &row : currencies) {
        if (systemInt(row.value(QStringLiteral("id"))) == id)
            return row;
    }
    return std::nullopt;
}

std::optional<QVariant> rateEditedNumber(const QVariant &rowValue, const QString &prefill, const QString &typed)
{
    // An untouched field keeps the full precision: 0.123456789 shown as 0.12345679 is still sent
    // as 0.123456789.
    if (typed == prefill || typed.trimmed().isEmpty())
        return rowValue;
    const QVariant number = typedNumberValue(typed);
    if (!number.isValid())
        return std::nullopt;
    return number;
}
