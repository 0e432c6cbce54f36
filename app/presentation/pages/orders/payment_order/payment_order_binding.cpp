#include "presentation/pages/orders/payment_order/payment_order_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/orders/payment_order/payment_order_controller.h"

void PaymentOrderBinding::dependencies()
{
    // The number under "number", else "voucherNo", numbers only; a copy of "prefill".
    const RouteArgs args(Router::instance().rawArguments());
    const std::optional<qint64> number = args.integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
    const std::optional<QVariantMap> prefill = args.subMap(QStringLiteral("prefill"));
    ControllerRegistry::instance().replace<PaymentOrderController>(
        [number, prefill] { return new PaymentOrderController(number, prefill); });
}
