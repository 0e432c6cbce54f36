/*
 * Applies the shared lazy binding template to OperationalCurrenciesController, adding no members.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"

class OperationalCurrenciesBinding : public SystemLazyBinding<OperationalCurrenciesController>
{
};
