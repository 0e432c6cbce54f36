#pragma once

#include "core/navigation/binding.h"

// Registers the debtors summary's controller, made on first use.
class DebtorsSummaryBinding : public Binding
{
public:
    void dependencies() override;
};
