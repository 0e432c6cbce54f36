#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"

void TransferPayForUsBinding::dependencies()
{
    // An order id sent as text is left to the controller, which reports it.
    const std::optional<qint64> number =
        RouteArgs(Router::instance().rawArguments()).integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
    ControllerRegistry::instance().replace<TransferPayForUsController>(
        [number] { return new TransferPayForUsController(number); });
}
