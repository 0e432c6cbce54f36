#pragma once

#include "core/navigation/binding.h"

// Registers a fresh receive order controller with the route's order number and prefill.
class ReceiveOrderBinding : public Binding
{
public:
    void dependencies() override;
};
