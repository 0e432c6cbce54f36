#pragma once

#include "core/navigation/binding.h"

// Registers a fresh account balance changes controller on each opening.
class AccountBalanceChangesBinding : public Binding
{
public:
    void dependencies() override;
};
