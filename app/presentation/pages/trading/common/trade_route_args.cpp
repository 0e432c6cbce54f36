/*
 * Wraps the route's arguments once and takes both the voucher number and the prefill from that
 * wrapper.
 */
#include "presentation/pages/trading/common/trade_route_args.h"

#include "core/navigation/route_args.h"

TradeBindingArgs TradeBindingArgs::of(const QVariant &arguments)
{
    const RouteArgs args(arguments);
    return {args.integer({QStringLiteral("number"), QStringLiteral("voucherNo")}),
            args.subMap(QStringLiteral("prefill"))};
}
