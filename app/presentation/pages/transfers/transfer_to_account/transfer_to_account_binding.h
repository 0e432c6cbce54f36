#pragma once

#include "core/navigation/binding.h"

// Registers a fresh transfer-to-account controller with the route's voucher.
class TransferToAccountBinding : public Binding
{
public:
    void dependencies() override;
};
