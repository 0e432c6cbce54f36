#pragma once

#include <QString>
#include <QVariant>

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
// whole, else a decimal; 0 when unreadable.
QVariant readAmount(const QString &text);
double readAmountValue(const QString &text);
