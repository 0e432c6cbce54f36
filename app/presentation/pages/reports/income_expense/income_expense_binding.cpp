/*
 * Gives the controller registry a factory for the income and expense controller, in place of any
 * earlier registration.
 */
#include "presentation/pages/reports/income_expense/income_expense_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/reports/income_expense/income_expense_controller.h"

void IncomeExpenseBinding::dependencies()
{
    ControllerRegistry::instance().replace<IncomeExpenseController>([] { return new IncomeExpenseController(); });
}
