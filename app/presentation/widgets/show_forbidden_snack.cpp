/*
 * Queues a "Forbidden" message on the snack bar host, or does nothing without one.
 */
#include "presentation/widgets/show_forbidden_snack.h"

#include "presentation/widgets/snack_bar_host.h"

void showForbiddenSnack()
{
    if (SnackBarHost *host = SnackBarHost::instance())
        host->enqueue(QStringLiteral("Forbidden"), SnackBarHost::kForbiddenDurationMs);
}
