/*
 * Uses SystemFreshBinding for the group permissions controller and adds nothing to it.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/group_permissions/group_permissions_controller.h"

class GroupPermissionsBinding : public SystemFreshBinding<GroupPermissionsController>
{
};
