/*
 * Reads one server row into a CcLocationItem, accepting two spellings of the account id key and
 * using 0 for numbers it can't read, so a bad row needs no error path.
 */
#include "presentation/shared/cash_cheque/cc_location_item.h"

#include "core/json/system_map.h"

CcLocationItem CcLocationItem::fromMap(const QVariantMap &row)
{
    static const QStringList aidKeys{QStringLiteral("aId"), QStringLiteral("aid")};
    CcLocationItem item;
    item.locationAid = systemInt(systemFirstPresent(row, aidKeys)).value_or(0);
    item.locationName = systemStr(row.value(QStringLiteral("name")));
    item.locationType = systemInt(row.value(QStringLiteral("locationType"))).value_or(0);
    return item;
}
