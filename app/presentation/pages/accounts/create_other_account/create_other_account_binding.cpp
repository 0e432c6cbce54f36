/*
 * Turns the route's account id and optional subsidiary pair into a registered factory for the
 * editor controller.
 */
#include "presentation/pages/accounts/create_other_account/create_other_account_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"

void CreateOtherAccountBinding::dependencies()
{
    const RouteArgs args(Router::instance().rawArguments());
    const qint64 accountId = args.integerOr({QStringLiteral("accountId")}, 0);
    const qint64 lagerId = args.integerOr({QStringLiteral("lagerId"), QStringLiteral("ledgerId")}, 0);
    const qint64 subsidiaryId = args.integerOr({QStringLiteral("subsidiaryId")}, 0);
    // Copied to a local because naming m_mode inside the lambda would capture this, and the
    // factory would then depend on the binding's lifetime.
    const OtherAccountMode mode = m_mode;
    ControllerRegistry::instance().replace<CreateOtherAccountController>([=] {
        return new CreateOtherAccountController(mode, accountId, lagerId, subsidiaryId);
    });
}
