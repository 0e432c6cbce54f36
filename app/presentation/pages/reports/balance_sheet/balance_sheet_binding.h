#pragma once

#include "core/navigation/binding.h"

// Registers a fresh balance sheet controller under its tag each time the
// route opens; the detailed one's stays.
class BalanceSheetBinding : public Binding
{
public:
    void dependencies() override;
};
