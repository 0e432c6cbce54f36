/*
 * Converts a voucher row to and from its map form, and turns an amount into the text used for
 * editing.
 */
#include "presentation/pages/journal/journal_voucher/journal_line.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"

namespace {
// A value that gives no valid number counts as 0.
double amountOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0;
}
} // namespace

JournalLine JournalLine::fromJson(const QVariantMap &map)
{
    JournalLine line;
    // A row without a readable account id gets 0.
    line.aid = systemInt(map.value(QStringLiteral("aid"))).value_or(0);
    line.debit = amountOf(map.value(QStringLiteral("debit")));
    line.credit = amountOf(map.value(QStringLiteral("credit")));
    line.description = systemStr(map.value(QStringLiteral("description")));
    return line;
}

QVariantMap JournalLine::toJson() const
{
    // The keys are the ones fromJson() reads, so a rename has to be made in both.
    return {{QStringLiteral("aid"), aid},
            {QStringLiteral("debit"), debit},
            {QStringLiteral("credit"), credit},
            {QStringLiteral("description"), description}};
}

QString jvNumText(double value)
{
    // Negative zero compares equal to 0, so it gives empty text too.
    if (value == 0)
        return {};
    // The field reads Latin digits and a point, whatever the language.
    return plainNumber(value);
}
