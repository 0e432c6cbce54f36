#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank deposit controller with the route's voucher number.
class BankDepositFormBinding : public Binding
{
public:
    void dependencies() override;
};
