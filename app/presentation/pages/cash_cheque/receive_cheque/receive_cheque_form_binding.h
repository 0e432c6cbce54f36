#pragma once

#include "core/navigation/binding.h"

// Registers a fresh receive-cheque controller with the route's voucher number.
class ReceiveChequeFormBinding : public Binding
{
public:
    void dependencies() override;
};
