#pragma once

#include "core/navigation/binding.h"

// Registers a fresh double trade controller with the route's voucher number.
class DoubleBuySellFormBinding : public Binding
{
public:
    void dependencies() override;
};
