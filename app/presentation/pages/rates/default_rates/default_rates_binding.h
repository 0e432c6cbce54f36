#pragma once

#include "core/navigation/binding.h"

// Registers a fresh default rates controller at each opening.
class DefaultRatesBinding : public Binding
{
public:
    void dependencies() override;
};
