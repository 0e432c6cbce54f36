/*
 * Turns the current route's arguments into a journal voucher controller and registers it,
 * replacing the registered one.
 */
#include "presentation/pages/journal/journal_voucher/journal_voucher_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"

void JournalVoucherBinding::dependencies()
{
    const RouteArgs args(Router::instance().rawArguments());
    const std::optional<qint64> number = args.integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
    const std::optional<QVariantMap> prefill = args.subMap(QStringLiteral("prefill"));
    // Both values are captured by copy, so the factory does not depend on this function's locals.
    ControllerRegistry::instance().replace<JournalVoucherController>(
        [number, prefill] { return new JournalVoucherController(number, prefill); });
}
