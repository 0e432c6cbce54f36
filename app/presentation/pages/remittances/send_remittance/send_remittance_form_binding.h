#pragma once

#include "core/navigation/binding.h"

// Each opening registers a fresh controller for the voucher number of the
// route's arguments, replacing one left from an earlier opening.
class SendRemittanceFormBinding : public Binding
{
public:
    void dependencies() override;
};
