#pragma once

#include "core/navigation/binding.h"

// Registers a fresh economic trades profit controller on every opening.
class EconomicTradesProfitBinding : public Binding
{
public:
    void dependencies() override;
};
