/*
 * Ties the financial periods controller to the shared lazy binding unchanged.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/financial_periods/financial_periods_controller.h"

class FinancialPeriodsBinding : public SystemLazyBinding<FinancialPeriodsController>
{
};
