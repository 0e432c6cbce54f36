/*
 * Adds nothing of its own: SystemFreshBinding does the work for UserPermissionsController.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"

class UserPermissionsBinding : public SystemFreshBinding<UserPermissionsController>
{
};
