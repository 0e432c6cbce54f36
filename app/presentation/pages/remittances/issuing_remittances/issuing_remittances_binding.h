#pragma once

#include "core/navigation/binding.h"

// Each opening registers a fresh controller, replacing one left from an
// earlier opening.
class IssuingRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};
