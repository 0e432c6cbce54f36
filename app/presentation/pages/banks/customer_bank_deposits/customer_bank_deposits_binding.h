#pragma once

#include "core/navigation/binding.h"

// Registers a fresh customer bank deposits register; the route takes no arguments.
class CustomerBankDepositsBinding : public Binding
{
public:
    void dependencies() override;
};
