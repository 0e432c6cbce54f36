#pragma once

#include "core/navigation/binding.h"

// Registers a fresh forex summary controller on every opening.
class ForexTransactionsSummaryBinding : public Binding
{
public:
    void dependencies() override;
};
