#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/cash_cheque/common/cc_binding_args.h"
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_controller.h"

void PayCashFormBinding::dependencies()
{
    const std::optional<qint64> value = ccBindingVoucherNumber(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<PayCashFormController>([value] { return new PayCashFormController(value); });
}
