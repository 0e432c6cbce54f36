#pragma once

#include "plugin.h"

// Network connectivity: registered for completeness, never called by the App.
class ConnectivityPlugin : public Plugin
{
    NORVALT_PLUGIN(ConnectivityPlugin)
};
