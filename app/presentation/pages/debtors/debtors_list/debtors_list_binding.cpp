/*
 * Hands the registry a factory instead of an instance, so opening the binding alone builds no
 * controller and starts no search.
 */
#include "presentation/pages/debtors/debtors_list/debtors_list_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/debtors/debtors_list/debtors_creditors_list_controller.h"

void DebtorsListBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<DebtorsCreditorsListController>(
        [] { return new DebtorsCreditorsListController(); });
}
