#pragma once

#include "core/navigation/binding.h"

// Registers a fresh detailed balance sheet controller under its own tag.
class DetailedBalanceSheetBinding : public Binding
{
public:
    void dependencies() override;
};
