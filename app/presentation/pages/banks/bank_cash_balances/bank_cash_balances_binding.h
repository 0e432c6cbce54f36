#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank and cash balances controller; the route takes no arguments.
class BankCashBalancesBinding : public Binding
{
public:
    void dependencies() override;
};
