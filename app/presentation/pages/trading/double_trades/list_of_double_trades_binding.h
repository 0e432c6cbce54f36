#pragma once

#include "core/navigation/binding.h"

// Registers a fresh double-trades controller; the route takes no arguments.
class ListOfDoubleTradesBinding : public Binding
{
public:
    void dependencies() override;
};
