#pragma once

#include "core/navigation/binding.h"

// Registers a fresh net worth controller each time the route opens.
class NetWorthPageBinding : public Binding
{
public:
    void dependencies() override;
};
