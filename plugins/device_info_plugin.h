#pragma once

#include "plugin.h"

// Device information: registered for completeness, never called by the App.
class DeviceInfoPlugin : public Plugin
{
    NORVALT_PLUGIN(DeviceInfoPlugin)
};
