/*
 * Puts a factory for the cheque books controller in the registry, replacing the entry for that
 * type.
 */
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"

void BankChecksListBinding::dependencies()
{
    ControllerRegistry::instance().replace<BankChecksListController>([] { return new BankChecksListController(); });
}
