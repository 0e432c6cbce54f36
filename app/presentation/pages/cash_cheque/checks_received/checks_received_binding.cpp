/*
 * Reads the account id from the current route's raw arguments and has the registry replace its
 * register with one built for that id. The factory captures the id by value, so it does not depend
 * on the arguments when it runs.
 */
#include "presentation/pages/cash_cheque/checks_received/checks_received_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"

std::optional<qint64> ChecksReceivedBinding::accountIdOf(const QVariant &arguments)
{
    return RouteArgs(arguments).integer(QStringLiteral("accountId"));
}

void ChecksReceivedBinding::dependencies()
{
    const std::optional<qint64> accountId = accountIdOf(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<ChecksReceivedController>(
        [accountId] { return new ChecksReceivedController(accountId); });
}
