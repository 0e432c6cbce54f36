/*
 * Reads the account id from the router's raw arguments at once and captures the value, so the
 * factory does not depend on what the router holds when it runs.
 */
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/cash_cheque/common/cc_binding_args.h"
#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"

void ChecksIssuedBinding::dependencies()
{
    const std::optional<qint64> value = ccBindingAccountId(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<ChecksIssuedController>([value] { return new ChecksIssuedController(value); });
}
