#pragma once

#include "core/navigation/binding.h"

// Registers a fresh customer-list controller, so every opening starts clean.
class CustomerListBinding : public Binding
{
public:
    void dependencies() override;
};
