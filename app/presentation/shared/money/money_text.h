#pragma once

#include "presentation/widgets/fields/text_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The most fraction digits a figure shows: enough for any currency and rate.
inline constexpr int kMoneyMaxDigits = 8;

// A fraction-digit count held to 0..kMoneyMaxDigits.
int moneyDigits(qint64 digits);

// The display text of an amount: grouped in the current formatting locale,
// at most roundTo fraction digits (clamped to 0..8) and no trailing fraction
// zeros. Without a roundTo the figure keeps its own digits (up to 8), so an
// amount whose currency is not known here is never rounded. None gives "0".
QString moneyText(std::optional<double> value, std::optional<qint64> roundTo = std::nullopt);

// A rate as shown: grouped in the current formatting locale, its own digits
// up to 8, no trailing fraction zeros.
QString rateText(double rate);

// A typed amount (typedNumberText: any digits, separators): an integer when
// whole, else a decimal; 0 when blank; an invalid QVariant when unreadable,
// which the caller refuses (numberUnreadable) rather than send.
QVariant readAmount(const QString &text);
// The same as a double: 0 when blank, none when unreadable.
std::optional<double> readAmountValue(const QString &text);

// A typed number field and the label its refusal names.
struct TypedNumberField
{
    QString label;
    QPointer<TextController> text;
};

// numberUnreadable for the first field whose text is neither blank nor a
// number; none when every field reads. Whether a blank one is allowed is the
// form's own check.
std::optional<QString> unreadableNumberRefusal(const QList<TypedNumberField> &fields);
std::optional<QString> unreadableNumberRefusal(const QString &label, const QString &typed);

// figureNotSent for the first field whose figure no double holds whole
// (typedFigureBeyondReach) and which the body does not carry digit for digit:
// a double in its place would be another figure. The body is built only
// when such a field is there. None when every figure goes back whole.
std::optional<QString> figureNotSentWholeRefusal(const QList<TypedNumberField> &fields,
                                                 const std::function<QVariantMap()> &body);
