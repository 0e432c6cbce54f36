#pragma once

#include "core/navigation/binding.h"

// Registers a fresh currency balance controller each time the route opens.
class TomanBalancePageBinding : public Binding
{
public:
    void dependencies() override;
};
