/*
 * Lists the currency type codes and gives each its localized label. A missing or unreadable type
 * becomes 0 and so shows as national, while an unmapped code such as 7 gets the unknown label.
 */
#include "presentation/pages/system/common/system_currency_types.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"

QVariantList systemCurrencyTypeItems()
{
    return {0, 1, 2, 3};
}

QString systemCurrencyTypeLabel(int type)
{
    const AppLocalizations &loc = AppLocalizations::of();
    switch (type) {
    case 0:
        return loc.sysOcNational();
    case 1:
        return loc.sysOcRemittance();
    case 2:
        return loc.sysOcCrypto();
    case 3:
        return loc.sysOcGold();
    default:
        return loc.sysOcUnknown();
    }
}

int systemCurrencyType(const QVariant &value)
{
    return int(systemInt(value).value_or(0));
}
