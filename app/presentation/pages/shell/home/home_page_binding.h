#pragma once

#include "core/navigation/binding.h"

// Registers the home tab's controller lazily.
class HomePageBinding : public Binding
{
public:
    void dependencies() override;
};
