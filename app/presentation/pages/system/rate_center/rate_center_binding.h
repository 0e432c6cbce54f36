/*
 * Ties RateCenterController to the lazy binding shared by the system pages.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"

class RateCenterBinding : public SystemLazyBinding<RateCenterController>
{
};
