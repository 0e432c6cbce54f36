#pragma once

#include "core/navigation/binding.h"

// Registers a fresh income and expense controller on each opening.
class IncomeExpenseBinding : public Binding
{
public:
    void dependencies() override;
};
