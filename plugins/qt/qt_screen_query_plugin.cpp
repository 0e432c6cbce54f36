/*
 * Answers questions about screens and the cursor from Qt's current state, turning each QScreen
 * into a plain DisplayInfo.
 */
#include "qt_screen_query_plugin.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
// Without a screen the result stays as DisplayInfo's defaults, so callers get a value rather than
// a null pointer.
DisplayInfo describe(const QScreen *screen)
{
    DisplayInfo d;
    if (!screen)
        return d;
    d.id = screen->name();
    d.geometry = screen->geometry();
    // The geometry less what the desktop reserves, such as panels.
    d.visibleArea = screen->availableGeometry();
    d.scaleFactor = screen->devicePixelRatio();
    return d;
}
} // namespace

DisplayInfo QtScreenQueryPlugin::primaryDisplay() const
{
    return describe(QGuiApplication::primaryScreen());
}

QList<DisplayInfo> QtScreenQueryPlugin::allDisplays() const
{
    QList<DisplayInfo> out;
    for (const QScreen *s : QGuiApplication::screens())
        out << describe(s);
    return out;
}

QPoint QtScreenQueryPlugin::cursorScreenPoint() const
{
    return QCursor::pos();
}
