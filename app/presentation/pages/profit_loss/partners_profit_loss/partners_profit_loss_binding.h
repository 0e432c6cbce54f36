#pragma once

#include "core/navigation/binding.h"

// Registers a fresh partners' profit and loss controller on every opening.
class PartnersProfitLossBinding : public Binding
{
public:
    void dependencies() override;
};
