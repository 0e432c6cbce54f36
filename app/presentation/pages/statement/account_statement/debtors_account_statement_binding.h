#pragma once

#include "core/navigation/binding.h"

// Registers a fresh account statement controller for each opening, from the
// route's "accountId", "accountName", "ledgerId", "subsidiaryId", "fromDate",
// "toDate", "currencyId" and "limit"; a given account locks the statement to it.
class DebtorsAccountStatementBinding : public Binding
{
public:
    void dependencies() override;
};
