#pragma once

#include "core/navigation/binding.h"

// Registers a fresh monthly report controller on every opening.
class MonthlyProfitLossBinding : public Binding
{
public:
    void dependencies() override;
};
