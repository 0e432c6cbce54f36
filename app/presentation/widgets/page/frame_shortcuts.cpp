#include "presentation/widgets/page/frame_shortcuts.h"

#include "presentation/widgets/page/permission_gate.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

namespace {
const char *kProperty = "frameAction";

QKeySequence leftToRightKey(FrameShortcuts::Action action)
{
    using A = FrameShortcuts::Action;
    switch (action) {
    case A::newVoucher: return QKeySequence(Qt::CTRL | Qt::Key_N);
    case A::search: return QKeySequence(Qt::CTRL | Qt::Key_F);
    case A::previous: return QKeySequence(Qt::ALT | Qt::Key_Left);
    case A::next: return QKeySequence(Qt::ALT | Qt::Key_Right);
    case A::edit: return QKeySequence(Qt::CTRL | Qt::Key_E);
    case A::save: return QKeySequence(Qt::CTRL | Qt::Key_S);
    case A::print: return QKeySequence(Qt::CTRL | Qt::Key_P);
    case A::remove: return QKeySequence(Qt::Key_Delete);
    case A::attachments: break;
    }
    return {};
}

// Previous and next follow the arrows, which point the other way right to left.
FrameShortcuts::Action forDirection(FrameShortcuts::Action action, Qt::LayoutDirection direction)
{
    using A = FrameShortcuts::Action;
    if (direction != Qt::RightToLeft)
        return action;
    if (action == A::previous)
        return A::next;
    if (action == A::next)
        return A::previous;
    return action;
}
} // namespace

QKeySequence FrameShortcuts::keyOf(Action action)
{
    return leftToRightKey(action);
}

void FrameShortcuts::tag(QAbstractButton *button, Action action, const QString &toolTip)
{
    if (!button)
        return;
    button->setProperty(kProperty, int(action));
    const QString text = toolTip.isEmpty() ? button->toolTip() : toolTip;
    const QKeySequence key = keyOf(forDirection(action, button->layoutDirection()));
    const QString keyText = key.toString(QKeySequence::NativeText);
    if (keyText.isEmpty() || text.contains(keyText))
        button->setToolTip(text);
    else
        button->setToolTip(text.isEmpty() ? keyText : QStringLiteral("%1 (%2)").arg(text, keyText));
}

QAbstractButton *FrameShortcuts::buttonOf(QWidget *form, Action action)
{
    if (!form)
        return nullptr;
    const QList<QAbstractButton *> buttons = form->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        const QVariant tagged = button->property(kProperty);
        // click() goes past the gate's filter: the gate is asked here.
        if (tagged.isValid() && tagged.toInt() == int(action) && button->isVisibleTo(form) && button->isEnabled()
            && PermissionGate::allows(button))
            return button;
    }
    return nullptr;
}

bool FrameShortcuts::trigger(QWidget *form, Action action)
{
    QAbstractButton *button = buttonOf(form, action);
    if (!button)
        return false;
    button->click();
    return true;
}

void FrameShortcuts::install(QWidget *form)
{
    for (Action action : {Action::newVoucher, Action::search, Action::previous, Action::next, Action::edit,
                          Action::save, Action::print, Action::remove}) {
        auto *shortcut = new QShortcut(keyOf(action), form);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, form, [form, action] {
            trigger(form, forDirection(action, form->layoutDirection()));
        });
    }
}
