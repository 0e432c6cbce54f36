#pragma once

#include "core/navigation/binding.h"

// Registers the profile controller lazily with its use cases from the container.
class ProfilePageBinding : public Binding
{
public:
    void dependencies() override;
};
