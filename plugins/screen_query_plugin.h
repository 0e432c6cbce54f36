#pragma once

#include "plugin.h"

#include <QList>
#include <QPoint>
#include <QRect>

struct DisplayInfo
{
    QString id;
    QRect geometry;        // whole area, logical pixels
    QRect visibleArea;     // area without panels and docks; may be empty
    double scaleFactor = 1.0;
};

// Screen query: displays and the mouse pointer.
class ScreenQueryPlugin : public Plugin
{
    NORVALT_PLUGIN(ScreenQueryPlugin)
public:
    virtual DisplayInfo primaryDisplay() const = 0;
    virtual QList<DisplayInfo> allDisplays() const = 0;
    virtual QPoint cursorScreenPoint() const = 0;
};
