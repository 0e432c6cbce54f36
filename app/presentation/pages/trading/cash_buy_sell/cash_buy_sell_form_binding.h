#pragma once

#include "core/navigation/binding.h"

// Registers a fresh cash buy/sell controller with the route's voucher number and prefill.
class CashBuySellFormBinding : public Binding
{
public:
    void dependencies() override;
};
