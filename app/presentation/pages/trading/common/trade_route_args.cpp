#include "presentation/pages/trading/common/trade_route_args.h"

#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "domain/repository/system_repository.h"

TradeBindingArgs TradeBindingArgs::of(const QVariant &arguments)
{
    const RouteArgs args(arguments);
    return {args.integer({QStringLiteral("number"), QStringLiteral("voucherNo")}),
            args.subMap(QStringLiteral("prefill"))};
}

std::optional<qint64> tradeCreatedId(const QVariant &answer, const SystemRepository &repository)
{
    if (systemIsNumber(answer))
        if (const std::optional<qint64> id = systemInt(answer))
            return id;
    return systemInt(repository.asMap(answer).value(QStringLiteral("id")));
}
