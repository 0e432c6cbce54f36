#pragma once

#include "plugin.h"

// Standard folders; an empty path means the platform has none.
class StandardFoldersPlugin : public Plugin
{
    NORVALT_PLUGIN(StandardFoldersPlugin)
public:
    virtual QString downloadsPath() const = 0;
    virtual QString documentsPath() const = 0;
    virtual QString temporaryPath() const = 0;
};
