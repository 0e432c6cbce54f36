/*
 * Reads a voucher or request number from route arguments by giving RouteArgs the accepted keys,
 * the preferred one first.
 */
#include "presentation/pages/banks/common/bank_binding_args.h"

#include "core/navigation/route_args.h"

std::optional<qint64> bankBindingVoucherNumber(const QVariant &arguments)
{
    return RouteArgs(arguments).integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
}

std::optional<qint64> bankBindingRequestNumber(const QVariant &arguments)
{
    return RouteArgs(arguments).integer({QStringLiteral("requestId"), QStringLiteral("number")});
}
