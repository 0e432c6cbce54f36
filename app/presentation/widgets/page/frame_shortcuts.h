#pragma once

#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QWidget;

// The voucher frame's keyboard shortcuts. A button takes part through tag();
// a shortcut presses the visible, enabled button of its action inside the
// form that no PermissionGate holds back, so buttons that are rebuilt keep
// their keys and a key never does what its dimmed button may not.
class FrameShortcuts
{
public:
    enum class Action { newVoucher, search, previous, next, attachments, edit, save, print, remove };

    // The key of an action in a left-to-right form; none for attachments.
    static QKeySequence keyOf(Action action);
    // Marks the button as the action's and names the key in its tooltip and,
    // in small type under the button's label or icon, on the button itself.
    static void tag(QAbstractButton *button, Action action, const QString &toolTip = {});
    // The key as the button shows it (previous and next follow the reading
    // direction); empty for an untagged button or one without a key.
    static QString shownKey(const QAbstractButton *button);
    // The shortcuts of every action, on the form's window while the form shows.
    static void install(QWidget *form);
    // The form's button of that action that a press would reach, or null.
    static QAbstractButton *buttonOf(QWidget *form, Action action);
    // Presses that button; false when there is none.
    static bool trigger(QWidget *form, Action action);
};
