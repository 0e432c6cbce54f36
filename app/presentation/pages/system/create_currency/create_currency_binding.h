/*
 * Plugs CreateCurrencyController into the shared lazy binding, adding nothing of its own.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"

class CreateCurrencyBinding : public SystemLazyBinding<CreateCurrencyController>
{
};
