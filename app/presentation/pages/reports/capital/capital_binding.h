#pragma once

#include "core/navigation/binding.h"

// Registers a fresh capital report controller each time the route opens.
class CapitalBinding : public Binding
{
public:
    void dependencies() override;
};
