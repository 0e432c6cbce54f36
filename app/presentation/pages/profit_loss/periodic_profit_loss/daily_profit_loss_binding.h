#pragma once

#include "core/navigation/binding.h"

// Registers a fresh daily report controller on every opening.
class DailyProfitLossBinding : public Binding
{
public:
    void dependencies() override;
};
