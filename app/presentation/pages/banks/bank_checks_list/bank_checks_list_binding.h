#pragma once

#include "core/navigation/binding.h"

// Registers a fresh cheque-books controller; the route takes no arguments.
class BankChecksListBinding : public Binding
{
public:
    void dependencies() override;
};
