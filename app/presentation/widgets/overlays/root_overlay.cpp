/*
 * Watches the parent widget and has the subclass place itself again when that is resized.
 */
#include "presentation/widgets/overlays/root_overlay.h"

#include <QEvent>

RootOverlay::RootOverlay(QWidget *rootView)
    : QWidget(rootView)
{
    rootView->installEventFilter(this);
}

void RootOverlay::attachTo(QWidget *rootView)
{
    if (!rootView || parentWidget() == rootView)
        return;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // Qt hides a widget on setParent(), so a moved overlay stays hidden until its next show().
    setParent(rootView);
    rootView->installEventFilter(this);
}

bool RootOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}
