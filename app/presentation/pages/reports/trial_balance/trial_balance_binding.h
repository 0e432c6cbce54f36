#pragma once

#include "core/navigation/binding.h"

// Registers a fresh trial balance controller each time the route opens.
class TrialBalanceBinding : public Binding
{
public:
    void dependencies() override;
};
