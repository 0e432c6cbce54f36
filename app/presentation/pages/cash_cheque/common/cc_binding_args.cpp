/*
 * Reads an optional account id from a route's untyped arguments.
 */
#include "presentation/pages/cash_cheque/common/cc_binding_args.h"

#include "core/navigation/route_args.h"

std::optional<qint64> ccBindingAccountId(const QVariant &arguments)
{
    return RouteArgs(arguments).integer(QStringLiteral("accountId"));
}
