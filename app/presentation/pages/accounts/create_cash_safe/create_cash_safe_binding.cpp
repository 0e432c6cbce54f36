/*
 * Reads the account id from the current route and registers a factory for the matching editor
 * controller.
 */
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"

void CashSafeBinding::dependencies()
{
    const RouteArgs args(Router::instance().rawArguments());
    const qint64 accountId = args.integerOr({QStringLiteral("accountId")}, 0);
    // A local copy lets the factory capture the value instead of this binding.
    const CashSafeKind kind = m_kind;
    ControllerRegistry::instance().replace<CreateCashSafeController>(
        [kind, accountId] { return new CreateCashSafeController(kind, accountId); });
}
