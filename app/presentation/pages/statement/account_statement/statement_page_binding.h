#pragma once

#include "core/navigation/binding.h"

// Registers a fresh account statement controller with no account: not
// locked, the last 50 lines; it reads no route arguments.
class StatementPageBinding : public Binding
{
public:
    void dependencies() override;
};
