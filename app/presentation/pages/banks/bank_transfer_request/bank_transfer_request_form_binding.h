#pragma once

#include "core/navigation/binding.h"

// Registers a fresh transfer request controller with the route's request number.
class BankTransferRequestFormBinding : public Binding
{
public:
    void dependencies() override;
};
