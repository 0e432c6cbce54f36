#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank-to-bank controller with the route's voucher number.
class BankInterFormBinding : public Binding
{
public:
    void dependencies() override;
};
