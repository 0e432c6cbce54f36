/*
 * Queues a fixed refusal on the snack bar host, or does nothing without one.
 */
#include "presentation/widgets/overlays/show_forbidden_snack.h"

#include "presentation/widgets/overlays/snack_bar_host.h"

void showForbiddenSnack()
{
    if (SnackBarHost *host = SnackBarHost::instance())
        host->enqueue(QStringLiteral("Forbidden"), SnackBarHost::kForbiddenDurationMs);
}
