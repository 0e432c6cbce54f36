/*
 * Gives the branch users controller its lazy binding, inheriting all behaviour.
 */
#pragma once

#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/common/system_binding.h"

class BranchUsersBinding : public SystemLazyBinding<BranchUsersController>
{
};
