/*
 * Binds UserFormController through the shared SystemFreshBinding template, adding nothing.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/user_form/user_form_controller.h"

class UserFormBinding : public SystemFreshBinding<UserFormController>
{
};
