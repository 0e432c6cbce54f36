#pragma once

#include "core/navigation/binding.h"

// Each opening registers a fresh controller, replacing one left from an
// earlier opening.
class ListOfReceiveOrdersBinding : public Binding
{
public:
    void dependencies() override;
};
