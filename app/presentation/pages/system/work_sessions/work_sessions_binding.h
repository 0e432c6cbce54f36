/*
 * Instantiates SystemLazyBinding for WorkSessionsController; the base template brings all of the
 * behaviour.
 */
#pragma once

#include "presentation/pages/system/common/system_binding.h"
#include "presentation/pages/system/work_sessions/work_sessions_controller.h"

class WorkSessionsBinding : public SystemLazyBinding<WorkSessionsController>
{
};
