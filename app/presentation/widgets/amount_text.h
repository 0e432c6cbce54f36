#pragma once

#include <QString>

// An amount in the language's number format: digits grouped, at most
// maxDecimals fraction digits, trailing zeros of the fraction dropped.
QString amountText(double value, int maxDecimals);

// A typed amount ("1000", "1,250.5") as amountText shows it, keeping the
// fraction digits typed; text that is no number comes back as it is.
QString amountTextOfTyped(const QString &typed);

// A whole number (a count, a voucher number) in the language's digits,
// ungrouped, as the key tables' counts are.
QString wholeNumberText(qint64 value);
// "<label>: <number>", as lists and toolbars show a count or a number.
QString labelledNumber(const QString &label, qint64 value);
