/*
 * Loads countries and cities as items of an id and a label, both through loadPlaces, which is
 * given a different path for each.
 */
#include "presentation/shared/exchange/exchange_scope.h"

#include "core/json/system_map.h"
#include "presentation/shared/lookups/system_lookup_loader.h"

QCoro::Task<QList<LookupItem>> ExchangeScope::loadCountries()
{
    return loadPlaces(QStringLiteral("/counteries"));
}

QCoro::Task<QList<LookupItem>> ExchangeScope::loadCities()
{
    return loadPlaces(QStringLiteral("/countery-cities"));
}

QCoro::Task<QList<LookupItem>> ExchangeScope::loadPlaces(QString path)
{
    return systemLoadLookups(std::move(path), [](const QVariantMap &row) {
        LookupItem item;
        // A row without a readable id gets 0 here instead of failing the whole list.
        item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
        const QString displayName = systemStr(row.value(QStringLiteral("displayName")));
        item.label = displayName.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : displayName;
        return item;
    });
}
