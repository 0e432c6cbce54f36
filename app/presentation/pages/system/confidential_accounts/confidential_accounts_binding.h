/*
 * Ties ConfidentialAccountsController to the shared lazy binding and adds nothing of its own.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"

class ConfidentialAccountsBinding : public SystemLazyBinding<ConfidentialAccountsController>
{
};
