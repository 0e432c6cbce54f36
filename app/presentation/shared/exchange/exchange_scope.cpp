#include "presentation/shared/exchange/exchange_scope.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/session/session_store.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/system_lookup_loader.h"

std::shared_ptr<SystemRepository> ExchangeScope::system()
{
    return getIt.get<SystemRepository>();
}

int ExchangeScope::brid()
{
    if (!getIt.isRegistered<SessionStore>())
        return 1;
    const auto session = getIt.get<SessionStore>();
    return session && session->user ? session->user->brid : 1;
}

QCoro::Task<QList<DebtorsLookupItem>> ExchangeScope::loadCountries()
{
    return loadPlaces(QStringLiteral("/counteries"));
}

QCoro::Task<QList<DebtorsLookupItem>> ExchangeScope::loadCities()
{
    return loadPlaces(QStringLiteral("/countery-cities"));
}

QCoro::Task<QList<DebtorsLookupItem>> ExchangeScope::loadPlaces(QString path)
{
    return systemLoadLookups(std::move(path), [](const QVariantMap &row) {
        DebtorsLookupItem item;
        item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
        const QString displayName = systemStr(row.value(QStringLiteral("displayName")));
        item.label = displayName.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : displayName;
        return item;
    });
}
