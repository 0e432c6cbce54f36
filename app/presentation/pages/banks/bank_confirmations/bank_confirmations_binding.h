#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank confirmations register; the route takes no arguments.
class BankConfirmationsBinding : public Binding
{
public:
    void dependencies() override;
};
