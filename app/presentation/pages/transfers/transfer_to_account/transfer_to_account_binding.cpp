#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"

void TransferToAccountBinding::dependencies()
{
    // A voucher id sent as text is left to the controller, which reports it.
    const std::optional<qint64> number =
        RouteArgs(Router::instance().rawArguments()).integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
    ControllerRegistry::instance().replace<TransferToAccountController>(
        [number] { return new TransferToAccountController(number); });
}
