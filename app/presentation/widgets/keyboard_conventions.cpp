#include "presentation/widgets/keyboard_conventions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

void KeyboardConventions::ensureInstalled()
{
    static QPointer<KeyboardConventions> installed;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (installed || !app)
        return;
    installed = new KeyboardConventions(app);
    app->installEventFilter(installed);
    connect(app, &QApplication::focusChanged, installed, [](QWidget *, QWidget *now) {
        // A click already shows what it pressed; only the keyboard moves the view.
        if (now && QApplication::mouseButtons() == Qt::NoButton)
            bringIntoView(now);
    });
}

void KeyboardConventions::returnFocusTo(QWidget *widget)
{
    // The window under a closed sheet is active again, as a window manager
    // makes it; then the focus is where the sheet was opened from.
    if (QWidget *window = widget->window(); !window->isActiveWindow())
        window->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

void KeyboardConventions::bringIntoView(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(up);
        if (scroll && scroll->widget() && scroll->widget()->isAncestorOf(widget))
            scroll->ensureWidgetVisible(widget, 16, 48);
    }
}

namespace {
// An icon button's name follows its tooltip (a lock button's changes with it);
// a name the code set itself stays.
void nameFromToolTip(QAbstractButton *button)
{
    if (!button->text().isEmpty() || button->toolTip().isEmpty())
        return;
    // The name last taken from the tooltip; another name was set by the code.
    const char *fromTip = "accessibleNameFromToolTip";
    const QString name = button->accessibleName();
    if (!name.isEmpty() && name != button->property(fromTip).toString())
        return;
    button->setAccessibleName(button->toolTip());
    button->setProperty(fromTip, button->toolTip());
}
} // namespace

bool KeyboardConventions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::ToolTipChange) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            nameFromToolTip(button);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *press = static_cast<QKeyEvent *>(event);
    if (press->key() != Qt::Key_Return && press->key() != Qt::Key_Enter)
        return false;
    if (press->modifiers() & ~(Qt::KeypadModifier))
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return false;
    // A push button that is a dialog's default (or may become one) presses itself.
    if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault()))
        return false;
    // A button that opens its menu at a press opens it here too.
    if (auto *tool = qobject_cast<QToolButton *>(button); tool && tool->menu()
        && tool->popupMode() == QToolButton::InstantPopup) {
        tool->showMenu();
        return true;
    }
    button->click();
    return true;
}
