#include "presentation/widgets/kit_context.h"

#include "presentation/widgets/snack_bar_host.h"

#include <QApplication>
#include <QWidget>

QWidget *kitContextWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (SnackBarHost *host = SnackBarHost::instance())
        return host->window();
    return nullptr;
}
