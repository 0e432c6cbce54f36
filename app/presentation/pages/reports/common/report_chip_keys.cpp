/*
 * Binds keys to chips by clicking the chip's own button, so a key press runs the same handler as
 * the mouse.
 */
#include "presentation/pages/reports/common/report_chip_keys.h"

#include "presentation/shared/fields/action_chip.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

void reportChipKey(QWidget *page, ActionChip *chip, const QKeySequence &key)
{
    chip->button()->setToolTip(QStringLiteral("%1 (%2)").arg(chip->label(), key.toString(QKeySequence::NativeText)));
    auto *shortcut = new QShortcut(key, page);
    // Fires only while the focus is in page or one of its children, so other parts of the window
    // can use the same key.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut belongs to page and may outlive the chip, hence the guard.
    QPointer<ActionChip> guard(chip);
    QObject::connect(shortcut, &QShortcut::activated, page, [guard] {
        if (guard && guard->isVisible() && guard->button()->isEnabled() && PermissionGate::allows(guard->button()))
            guard->button()->click();
    });
}

void reportPrintKey(QWidget *page, ActionChip *print)
{
    // Keeps the default window context, so it works wherever the focus is in page's window.
    auto *key = new QShortcut(FrameShortcuts::keyOf(FrameShortcuts::Action::print), page);
    QObject::connect(key, &QShortcut::activated, page, [print] {
        QAbstractButton *button = print->button();
        if (button->isEnabled() && PermissionGate::allows(button))
            button->click();
    });
}
