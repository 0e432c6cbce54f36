#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank pay controller with the route's voucher number.
class BankPayFormBinding : public Binding
{
public:
    void dependencies() override;
};
