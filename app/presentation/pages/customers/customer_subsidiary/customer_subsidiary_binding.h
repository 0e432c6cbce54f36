#pragma once

#include "core/navigation/binding.h"

// Registers a fresh subsidiary-ledgers controller, so every opening starts clean.
class CustomerSubsidiaryBinding : public Binding
{
public:
    void dependencies() override;
};
