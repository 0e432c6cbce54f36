#pragma once

#include "core/navigation/binding.h"

// Registers the sign-in controller lazily, with the container's sign-in use case.
class LoginPageBinding : public Binding
{
public:
    void dependencies() override;
};
