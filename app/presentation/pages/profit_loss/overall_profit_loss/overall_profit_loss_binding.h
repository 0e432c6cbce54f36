#pragma once

#include "core/navigation/binding.h"

// Registers a fresh overall report controller on every opening.
class OverallProfitLossBinding : public Binding
{
public:
    void dependencies() override;
};
