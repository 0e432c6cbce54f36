/*
 * Reads two optional ids from the router's current arguments and installs the controller that will
 * start from them.
 */
#include "presentation/pages/banks/bank_account_form/bank_account_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"

void BankAccountFormBinding::dependencies()
{
    const RouteArgs args(Router::instance().rawArguments());
    const std::optional<qint64> accountId = args.integer(QStringLiteral("accountId"));
    const std::optional<qint64> bankId = args.integer(QStringLiteral("bankId"));
    // The factory captures both ids by value, so it does not depend on args outliving this call.
    ControllerRegistry::instance().replace<BankAccountFormController>(
        [accountId, bankId] { return new BankAccountFormController(accountId, bankId); });
}
