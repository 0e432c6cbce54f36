#pragma once

#include "core/navigation/binding.h"

// Registers the account balance's controller for the route's "accountId"
// and "accountName", made on first use.
class DebtorsAccountBalanceBinding : public Binding
{
public:
    void dependencies() override;
};
