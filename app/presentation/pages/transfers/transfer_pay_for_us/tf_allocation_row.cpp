/*
 * Converts an allocation row between the map of a loaded order and the plain struct, accepting
 * several spellings of the date keys on the way in but writing one fixed set on the way out.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/tf_allocation_row.h"

#include "core/json/system_map.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"

TfAllocationRow TfAllocationRow::fromMap(const QVariantMap &map)
{
    TfAllocationRow row;
    // An amount that is missing or does not read as a number becomes 0.
    const QVariant amount = systemNum(map.value(QStringLiteral("amount")));
    row.amount = amount.isValid() ? amount.toDouble() : 0.0;
    row.transNo = systemStr(map.value(QStringLiteral("transNo")));
    row.remark = systemStr(map.value(QStringLiteral("remark")));
    // A value shaped yyyy-MM-ddTHH:mm:ss has 19 characters and is cut to its first 10, while
    // anything under 10 is kept whole.
    const QString date = systemStr(systemFirstPresent(
        map, {QStringLiteral("date"), QStringLiteral("dateTime"), QStringLiteral("datetime")}));
    // A date-time keeps only its date.
    row.date = date.size() > 9 ? date.left(10) : date;
    // The same keys are searched again with the date-times first, because a plain date carries no
    // clock time to fall back on.
    const QString dateTime = systemStr(systemFirstPresent(
        map, {QStringLiteral("dateTime"), QStringLiteral("datetime"), QStringLiteral("date")}));
    row.time = ccParseApiTime(systemStr(map.value(QStringLiteral("time"))), dateTime);
    return row;
}

QVariantMap TfAllocationRow::toJson() const
{
    return {{QStringLiteral("amount"), amount},
            {QStringLiteral("transNo"), transNo},
            {QStringLiteral("remark"), remark},
            {QStringLiteral("date"), date},
            {QStringLiteral("time"), time}};
}
