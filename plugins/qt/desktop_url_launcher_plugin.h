/*
 * Opens links with the desktop's own handler, after refusing invalid ones and those without a
 * scheme, such as "folder/page".
 */
#pragma once

#include "../url_launcher_plugin.h"

#include <QDesktopServices>

class DesktopUrlLauncherPlugin : public UrlLauncherPlugin
{
public:
    bool canLaunch(const QUrl &url) const override { return url.isValid() && !url.scheme().isEmpty(); }
    bool launch(const QUrl &url) override { return canLaunch(url) && QDesktopServices::openUrl(url); }
};
