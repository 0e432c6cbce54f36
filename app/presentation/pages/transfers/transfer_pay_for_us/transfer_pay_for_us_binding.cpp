/*
 * Replaces the registered order controller with a factory that starts it without an order number,
 * as a new order.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"

void TransferPayForUsBinding::dependencies()
{
    ControllerRegistry::instance().replace<TransferPayForUsController>(
        [] { return new TransferPayForUsController(std::nullopt); });
}
