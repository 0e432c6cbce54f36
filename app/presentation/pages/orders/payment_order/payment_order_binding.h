#pragma once

#include "core/navigation/binding.h"

// Registers a fresh payment order controller with the route's order number and prefill.
class PaymentOrderBinding : public Binding
{
public:
    void dependencies() override;
};
