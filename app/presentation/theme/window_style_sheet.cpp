/*
 * Puts the sheet on one window and, through an event filter on the application object, moves other
 * parentless windows under it when they are polished.
 */
#include "presentation/theme/window_style_sheet.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
class TopLevelAdopter : public QObject
{
public:
    QPointer<QWidget> window;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Polish || !watched->isWidgetType() || !window)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == window || !widget->isWindow() || widget->parentWidget()
            || widget->windowType() == Qt::Desktop)
            return false;
        // The flags are passed along because setParent without them would turn the window into an
        // embedded child.
        widget->setParent(window, widget->windowFlags());
        return false;
    }
};

TopLevelAdopter *adopter()
{
    // The adopter dies with the application object; QPointer then reads null and the next call
    // builds a new one.
    static QPointer<TopLevelAdopter> instance;
    if (!instance) {
        instance = new TopLevelAdopter;
        instance->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }
    return instance;
}
} // namespace

void WindowStyleSheet::apply(QWidget *window, const QString &styleSheet)
{
    if (!window)
        return;
    adopter()->window = window;
    window->setStyleSheet(styleSheet);
}

QWidget *WindowStyleSheet::window()
{
    return adopter()->window;
}
