#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/cash_cheque/common/cc_binding_args.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"

void PayChequeFormBinding::dependencies()
{
    const std::optional<qint64> value = ccBindingVoucherNumber(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<PayChequeController>([value] { return new PayChequeController(value); });
}
