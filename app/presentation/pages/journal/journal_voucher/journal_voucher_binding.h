#pragma once

#include "core/navigation/binding.h"

// The journal voucher: the route's "number" (else "voucherNo", numbers only)
// and "prefill" (a map); always a fresh controller.
class JournalVoucherBinding : public Binding
{
public:
    void dependencies() override;
};
