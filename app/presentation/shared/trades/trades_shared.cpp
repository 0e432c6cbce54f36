#include "presentation/shared/trades/trades_shared.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/permissions/permission_service.h"

#include <QTime>

std::shared_ptr<PermissionService> TradesScope::permissions()
{
    return getIt.get<PermissionService>();
}

std::optional<qint64> TradesScope::baseCurrencyId()
{
    if (!getIt.isRegistered<PermissionService>())
        return std::nullopt;
    const std::shared_ptr<PermissionService> service = permissions();
    if (!service || !service->profile || !service->profile->baseCurrency)
        return std::nullopt;
    return systemInt(service->profile->baseCurrency->value(QStringLiteral("id")));
}

QString tradeNowApiTime()
{
    // Latin digits whatever the formatting locale: the server parses them.
    const QTime now = QTime::currentTime();
    return QString::asprintf("%02d:%02d:%02d", now.hour(), now.minute(), now.second());
}
