/*
 * Converts a commission line to and from the map form used in the voucher's body, its records and
 * its drafts. Both directions use the same four keys, so a key changed in one must change in the
 * other.
 */
#include "presentation/pages/customers/partner_commission/commission_line.h"

#include "core/json/system_map.h"

CommissionLine CommissionLine::fromJson(const QVariantMap &map)
{
    CommissionLine line;
    const QVariant amount = systemNum(map.value(QStringLiteral("amount")));
    line.amount = amount.isValid() ? amount.toDouble() : 0;
    line.cry = systemInt(map.value(QStringLiteral("cry"))).value_or(0);
    line.remark = systemStr(map.value(QStringLiteral("remark")));
    // This replaces the struct's default of true, so systemBool decides the side of a line without
    // the key.
    line.isPaidToParty = systemBool(map.value(QStringLiteral("isPaidToParty")));
    return line;
}

QVariantMap CommissionLine::toJson() const
{
    return {{QStringLiteral("amount"), amount},
            {QStringLiteral("cry"), cry},
            {QStringLiteral("remark"), remark},
            {QStringLiteral("isPaidToParty"), isPaidToParty}};
}
