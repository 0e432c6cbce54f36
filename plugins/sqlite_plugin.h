#pragma once

#include "plugin.h"

// SQLite database: registered for completeness, never called by the App.
class SqlitePlugin : public Plugin
{
    NORVALT_PLUGIN(SqlitePlugin)
};
