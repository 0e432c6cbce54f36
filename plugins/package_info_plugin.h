#pragma once

#include "plugin.h"

struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
};

// Application package information, as the host was built.
class PackageInfoPlugin : public Plugin
{
    NORVALT_PLUGIN(PackageInfoPlugin)
public:
    virtual PackageInfo packageInfo() const = 0;
};
