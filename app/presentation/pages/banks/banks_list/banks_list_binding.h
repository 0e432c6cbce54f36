#pragma once

#include "core/navigation/binding.h"

// Registers a fresh bank accounts list controller; the route takes no arguments.
class BanksListBinding : public Binding
{
public:
    void dependencies() override;
};
