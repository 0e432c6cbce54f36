/*
 * Names OpeningBalancesController as the type SystemLazyBinding works with, adding nothing.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/opening_balances/opening_balances_controller.h"

class OpeningBalancesBinding : public SystemLazyBinding<OpeningBalancesController>
{
};
