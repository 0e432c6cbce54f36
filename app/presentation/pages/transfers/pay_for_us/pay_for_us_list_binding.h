#pragma once

#include "core/navigation/binding.h"

// Registers a fresh pay-for-us register.
class PayForUsListBinding : public Binding
{
public:
    void dependencies() override;
};
