#pragma once

#include "core/navigation/binding.h"
#include "presentation/pages/accounts/create_other_account/create_other_account_controller.h"

// Registers a fresh editor of its mode for the route's "accountId" and the
// subsidiary to preselect ("lagerId", else "ledgerId", and "subsidiaryId");
// each a number cut to an integer, 0 when absent or not a number.
class CreateOtherAccountBinding : public Binding
{
public:
    explicit CreateOtherAccountBinding(OtherAccountMode mode) : m_mode(mode) {}
    void dependencies() override;

private:
    OtherAccountMode m_mode;
};
