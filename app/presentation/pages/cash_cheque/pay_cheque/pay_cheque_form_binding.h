#pragma once

#include "core/navigation/binding.h"

// Registers a fresh pay-cheque controller with the route's voucher number.
class PayChequeFormBinding : public Binding
{
public:
    void dependencies() override;
};
