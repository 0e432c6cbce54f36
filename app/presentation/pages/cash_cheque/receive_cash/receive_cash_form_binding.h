#pragma once

#include "core/navigation/binding.h"

// Registers a fresh receive-cash controller with the route's voucher number.
class ReceiveCashFormBinding : public Binding
{
public:
    void dependencies() override;
};
