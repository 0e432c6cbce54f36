#pragma once

#include <QString>

// An amount in the language's number format: digits grouped, at most
// maxDecimals fraction digits, trailing zeros of the fraction dropped.
QString amountText(double value, int maxDecimals);

// A typed amount ("1000", "1,250.5") as amountText shows it, keeping the
// fraction digits typed; text that is no number comes back as it is.
QString amountTextOfTyped(const QString &typed);
