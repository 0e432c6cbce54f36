#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A typed amount as the server takes it (read by typedNumberText: any digits,
// separators), an integer when whole and a decimal otherwise; 0 when empty or
// unreadable.
QVariant ccReadAmount(const QString &text);
// The same reading as a double, for sums and checks.
double ccAmountValue(const QString &text);

// Net amount of a cash or cheque voucher: receive vouchers add the expense and
// take off the revenue, pay vouchers the other way round.
double ccNetAmount(const QString &amount, const QString &expense, const QString &revenue, bool receive);
