#pragma once

#include "core/navigation/binding.h"

// Registers a fresh pending-vouchers controller each time the route opens.
class PendingVouchersBinding : public Binding
{
public:
    void dependencies() override;
};
