#pragma once

#include "core/navigation/binding.h"

// Registers a fresh buy/sell controller with the route's voucher number and prefill.
class BuySellFormBinding : public Binding
{
public:
    void dependencies() override;
};
