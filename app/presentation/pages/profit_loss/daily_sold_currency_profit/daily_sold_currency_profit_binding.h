#pragma once

#include "core/navigation/binding.h"

// Registers a fresh daily sold-currency profit controller on every opening.
class DailySoldCurrencyProfitBinding : public Binding
{
public:
    void dependencies() override;
};
