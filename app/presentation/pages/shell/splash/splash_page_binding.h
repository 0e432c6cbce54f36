#pragma once

#include "core/navigation/binding.h"

// Registers the splash controller lazily: made when the page asks for it.
class SplashPageBinding : public Binding
{
public:
    void dependencies() override;
};
