/*
 * Names NewFiscalYearController as the type SystemLazyBinding works with, adding nothing.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"

class NewFiscalYearBinding : public SystemLazyBinding<NewFiscalYearController>
{
};
