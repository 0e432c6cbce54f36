#pragma once

#include "core/navigation/binding.h"

// Every opening starts with empty fields: a registered controller is replaced.
class ChangePasswordBinding : public Binding
{
public:
    void dependencies() override;
};
