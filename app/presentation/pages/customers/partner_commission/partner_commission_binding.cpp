/*
 * Reads the voucher number, line id and prefill from the route and replaces the registered
 * commission controller with one built from them.
 */
#include "presentation/pages/customers/partner_commission/partner_commission_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"

void PartnerCommissionBinding::dependencies()
{
    const RouteArgs args(Router::instance().rawArguments());
    const std::optional<qint64> number = args.integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
    const std::optional<qint64> lineId = args.integer(QStringLiteral("lineId"));
    const std::optional<QVariantMap> prefill = args.subMap(QStringLiteral("prefill"));
    // The factory captures the parsed values by copy, so it does not read the router's arguments
    // when it runs.
    ControllerRegistry::instance().replace<PartnerCommissionController>(
        [number, lineId, prefill] { return new PartnerCommissionController(number, lineId, prefill); });
}
