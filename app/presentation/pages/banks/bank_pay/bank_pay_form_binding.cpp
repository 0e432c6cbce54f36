#include "presentation/pages/banks/bank_pay/bank_pay_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/banks/bank_pay/bank_pay_form_controller.h"
#include "presentation/pages/banks/common/bank_binding_args.h"

void BankPayFormBinding::dependencies()
{
    const std::optional<qint64> value = bankBindingVoucherNumber(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<BankPayFormController>([value] { return new BankPayFormController(value); });
}
