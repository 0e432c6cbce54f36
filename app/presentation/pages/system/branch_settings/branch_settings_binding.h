/*
 * Gives the branch settings controller the shared lazy binding, adding nothing itself.
 */
#pragma once

#include "presentation/pages/system/branch_settings/branch_settings_controller.h"
#include "presentation/pages/system/common/system_binding.h"

class BranchSettingsBinding : public SystemLazyBinding<BranchSettingsController>
{
};
