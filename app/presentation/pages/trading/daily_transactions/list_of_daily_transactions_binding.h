#pragma once

#include "core/navigation/binding.h"

// Registers a fresh daily-transactions controller with the route's dates.
class ListOfDailyTransactionsBinding : public Binding
{
public:
    void dependencies() override;
};
