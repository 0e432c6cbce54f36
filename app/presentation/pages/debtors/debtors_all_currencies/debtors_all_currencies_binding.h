#pragma once

#include "core/navigation/binding.h"

// Registers the all-currencies report's controller, made on first use.
class DebtorsAllCurrenciesBinding : public Binding
{
public:
    void dependencies() override;
};
