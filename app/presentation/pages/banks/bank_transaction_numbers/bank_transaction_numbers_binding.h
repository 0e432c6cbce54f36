#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank transaction numbers register; the route takes no arguments.
class BankTransactionNumbersBinding : public Binding
{
public:
    void dependencies() override;
};
