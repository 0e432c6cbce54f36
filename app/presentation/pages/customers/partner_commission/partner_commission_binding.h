#pragma once

#include "core/navigation/binding.h"

// The partner commission voucher: the route's "number" (else "voucherNo"),
// "lineId" (numbers only) and "prefill" (a map); always a fresh controller.
class PartnerCommissionBinding : public Binding
{
public:
    void dependencies() override;
};
