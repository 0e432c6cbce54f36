/*
 * Hands the delegate's fixed answer to Qt: closing the last window ends the event loop.
 */
#include "app_delegate.h"

#include <QApplication>

void AppDelegate::install(QApplication &app)
{
    app.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}
