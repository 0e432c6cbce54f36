#pragma once

#include "core/navigation/binding.h"

// Registers a fresh daily receipts and payments controller on each opening.
class DailyReceiptsPaymentsBinding : public Binding
{
public:
    void dependencies() override;
};
