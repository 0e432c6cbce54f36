#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/cash_cheque/common/cc_binding_args.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"

void ReceiveChequeFormBinding::dependencies()
{
    const std::optional<qint64> value = ccBindingVoucherNumber(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<ReceiveChequeController>([value] { return new ReceiveChequeController(value); });
}
