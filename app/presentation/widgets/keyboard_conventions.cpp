#include "presentation/widgets/keyboard_conventions.h"

#include "presentation/widgets/page/permission_gate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

void KeyboardConventions::ensureInstalled()
{
    static QPointer<KeyboardConventions> installed;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (installed || !app)
        return;
    installed = new KeyboardConventions(app);
    app->installEventFilter(installed);
    connect(app, &QApplication::focusChanged, installed, [](QWidget *before, QWidget *now) {
        installed->noteFocusChange(before, now);
        // A click already shows what it pressed; only the keyboard moves the view.
        if (now && QApplication::mouseButtons() == Qt::NoButton)
            bringIntoView(now);
    });
}

void KeyboardConventions::noteFocusChange(QWidget *before, QWidget *now)
{
    if (before && !before->isEnabled()) {
        // A busy form disabled the focused control: Qt moved the focus on or dropped it.
        m_disabledOwner = before;
        m_focusSince = now;
    } else if (m_disabledOwner && now != m_disabledOwner) {
        // The focus moved on by itself: the clerk is elsewhere now.
        m_disabledOwner = nullptr;
    }
}

void KeyboardConventions::giveBackFocus(QWidget *enabled)
{
    if (!m_disabledOwner || enabled != m_disabledOwner || !enabled->isEnabled())
        return;
    QWidget *owner = m_disabledOwner;
    m_disabledOwner = nullptr;
    if (QApplication::focusWidget() == m_focusSince && owner->isVisible() && owner->window()->isActiveWindow())
        owner->setFocus(Qt::OtherFocusReason);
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

// A scroll area around fields is no Tab stop of its own: Tab goes from field
// to field and the area follows (bringIntoView). One around text alone keeps
// its stop, so the arrows scroll it.
void leaveTabToFields(QScrollArea *scroll)
{
    QWidget *content = scroll->widget();
    if (!content || !(scroll->focusPolicy() & Qt::TabFocus))
        return;
    const QList<QWidget *> inner = content->findChildren<QWidget *>();
    if (std::any_of(inner.cbegin(), inner.cend(), [](QWidget *w) { return bool(w->focusPolicy() & Qt::TabFocus); }))
        scroll->setFocusPolicy(Qt::NoFocus);
}
} // namespace

bool KeyboardConventions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && watched == m_disabledOwner) {
        giveBackFocus(m_disabledOwner);
        return false;
    }
    if (event->type() == QEvent::Polish || event->type() == QEvent::ToolTipChange) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            nameFromToolTip(button);
        else if (auto *scroll = qobject_cast<QScrollArea *>(watched); scroll && event->type() == QEvent::Polish)
            leaveTabToFields(scroll);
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
    // A gated button's own filter eats the key.
    if (!PermissionGate::allows(button))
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
