#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The figures of the two rate-source pages (the rate center and the chart
// service's bindings): one number format and the currency picker's ids.

// A server figure as text: "—" when absent; a number (or numeric text) in
// fixed notation with at most maxFrac decimals and no trailing zeros; any
// other text trimmed, or blankText when that is empty.
QString rateFormatNum(const QVariant &value, int maxFrac = 8,
                      const QString &blankText = QStringLiteral("\u2014"));

// A figure of rateFormatNum in the language's digits and grouping, keeping
// its decimals; any other text as it is.
QString rateFigureText(const QString &figure);

// The "id" of each currency row that reads as an integer, in list order.
QList<qint64> rateCurrencyIds(const QList<QVariantMap> &currencies);

// The first currency row whose "id" reads as id.
std::optional<QVariantMap> rateCurrencyRow(const QList<QVariantMap> &currencies, qint64 id);

// What an editor's number field sends: the row's own value while the text is
// still what the editor put there (the pre-fill is rounded for display) or
// was cleared, else the number typed; none when the typed text does not read.
std::optional<QVariant> rateEditedNumber(const QVariant &rowValue, const QString &prefill, const QString &typed);

// A rate editor's answer: the edited row, or why it cannot be saved (the
// message of the first field whose text does not read).
struct RateEdit
{
    QVariantMap row;
    QString refusal;
};
