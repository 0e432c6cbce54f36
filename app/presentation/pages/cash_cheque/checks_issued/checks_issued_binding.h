#pragma once

#include "core/navigation/binding.h"

// Registers a fresh issued-cheques controller on the route's account, if any.
class ChecksIssuedBinding : public Binding
{
public:
    void dependencies() override;
};
