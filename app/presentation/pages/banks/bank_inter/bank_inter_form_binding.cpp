#include "presentation/pages/banks/bank_inter/bank_inter_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/banks/bank_inter/bank_inter_form_controller.h"
#include "presentation/pages/banks/common/bank_binding_args.h"

void BankInterFormBinding::dependencies()
{
    const std::optional<qint64> value = bankBindingVoucherNumber(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<BankInterFormController>([value] { return new BankInterFormController(value); });
}
