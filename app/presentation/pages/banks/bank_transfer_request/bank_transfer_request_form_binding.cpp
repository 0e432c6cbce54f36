#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_binding.h"

#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "presentation/pages/banks/bank_transfer_request/bank_transfer_request_form_controller.h"
#include "presentation/pages/banks/common/bank_binding_args.h"

void BankTransferRequestFormBinding::dependencies()
{
    const std::optional<qint64> value = bankBindingRequestNumber(Router::instance().rawArguments());
    ControllerRegistry::instance().replace<BankTransferRequestFormController>(
        [value] { return new BankTransferRequestFormController(value); });
}
