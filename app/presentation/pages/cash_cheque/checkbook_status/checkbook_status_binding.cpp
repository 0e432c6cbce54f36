/*
 * Hands the registry a factory instead of a finished object; each run of the lambda makes a new,
 * parentless controller.
 */
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"

void CheckbookStatusBinding::dependencies()
{
    ControllerRegistry::instance().replace<CheckbookStatusController>([] { return new CheckbookStatusController(); });
}
