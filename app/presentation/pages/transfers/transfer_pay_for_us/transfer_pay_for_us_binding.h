#pragma once

#include "core/navigation/binding.h"

// Registers a fresh pay-for-us order controller with the route's order.
class TransferPayForUsBinding : public Binding
{
public:
    void dependencies() override;
};
