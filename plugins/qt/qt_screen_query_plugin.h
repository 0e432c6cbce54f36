/*
 * Declares the screen queries that Qt answers itself, with no state kept here.
 */
#pragma once

#include "../screen_query_plugin.h"

class QtScreenQueryPlugin : public ScreenQueryPlugin
{
public:
    DisplayInfo primaryDisplay() const override;
    QList<DisplayInfo> allDisplays() const override;
    QPoint cursorScreenPoint() const override;
};
