#pragma once

#include "core/navigation/binding.h"

// Registers a fresh transfer requests register; the route takes no arguments.
class BankTransferRequestsBinding : public Binding
{
public:
    void dependencies() override;
};
