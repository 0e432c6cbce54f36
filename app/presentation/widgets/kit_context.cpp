#include "presentation/widgets/kit_context.h"

#include "presentation/widgets/overlays/snack_bar_host.h"

#include <QApplication>
#include <QWidget>

QWidget *kitContextWindow()
{
    // A sheet that has just closed may still be the active window until the
    // focus moves; what opens next must not become its child and die with it.
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    if (SnackBarHost *host = SnackBarHost::instance())
        return host->window();
    return nullptr;
}
