#pragma once

#include "plugin.h"

#include <QUrl>

// Opens a URL or a file with the system's default handler.
class UrlLauncherPlugin : public Plugin
{
    NORVALT_PLUGIN(UrlLauncherPlugin)
public:
    virtual bool canLaunch(const QUrl &url) const = 0;
    virtual bool launch(const QUrl &url) = 0;
};
