#pragma once

#include "core/navigation/binding.h"

// Registers the debtors and creditors list's controller, made on first use.
class DebtorsListBinding : public Binding
{
public:
    void dependencies() override;
};
