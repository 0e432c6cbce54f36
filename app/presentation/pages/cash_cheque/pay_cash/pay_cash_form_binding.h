#pragma once

#include "core/navigation/binding.h"

// Registers a fresh pay-cash controller with the route's voucher number.
class PayCashFormBinding : public Binding
{
public:
    void dependencies() override;
};
