/*
 * Binds TradingViewRatesController through SystemLazyBinding, adding no behaviour of its own.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"

class TradingViewRatesBinding : public SystemLazyBinding<TradingViewRatesController>
{
};
