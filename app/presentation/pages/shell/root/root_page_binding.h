#pragma once

#include "core/navigation/binding.h"

// Registers the root page's controller and those of its home and profile tabs, lazily.
class RootPageBinding : public Binding
{
public:
    void dependencies() override;
};
