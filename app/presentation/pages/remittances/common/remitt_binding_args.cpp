/*
 * Reads the voucher number a remittance route was opened with, trying three argument keys in
 * order.
 */
#include "presentation/pages/remittances/common/remitt_binding_args.h"

#include "core/navigation/route_args.h"
#include "core/navigation/router.h"

std::optional<qint64> remittBindingArgNumber()
{
    return RouteArgs(Router::instance().rawArguments())
        .integer({QStringLiteral("number"), QStringLiteral("id"), QStringLiteral("voucherNo")});
}
