#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank account form controller with the route's "accountId"
// and "bankId".
class BankAccountFormBinding : public Binding
{
public:
    void dependencies() override;
};
