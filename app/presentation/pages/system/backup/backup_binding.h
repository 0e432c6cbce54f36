/*
 * Registers the backup controller through the shared lazy system binding.
 */
#pragma once

#include "presentation/pages/system/backup/backup_controller.h"
#include "presentation/pages/system/common/system_binding.h"

class BackupBinding : public SystemLazyBinding<BackupController>
{
};
