/*
 * Builds the read-only hint and ties it and the Save button to a record form. The hint starts
 * hidden; followRecordSave then sets its text and visibility, and the button's enabled state, from
 * the form at once and on each changed signal.
 */
#include "presentation/shared/record/record_save_offer.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/record/record_form_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/plain_label.h"

#include <QAbstractButton>
#include <QPointer>

QLabel *recordReadOnlyHint(QWidget *parent)
{
    auto *hint = new PlainLabel(AppLocalizations::of().bkReadonly(), parent);
    hint->setObjectName(QStringLiteral("readOnlyHint"));
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
    // One line where the row has room; the toolbar makes room for it
    // otherwise (it wraps or drops it, as the form marks it).
    hint->setFixedHeight(OpsFormShell::kToolbarButtonHeight);
    hint->hide();
    return hint;
}

void followRecordSave(RecordFormController *form, QAbstractButton *save, QWidget *hint)
{
    // The three objects may be destroyed in any order, so the closure holds guarded pointers and
    // skips whichever is gone.
    const QPointer<RecordFormController> guard(form);
    const QPointer<QAbstractButton> button(save);
    const QPointer<QWidget> shown(hint);
    const auto render = [guard, button, shown] {
        if (!guard)
            return;
        if (button)
            button->setEnabled(guard->saveOffered());
        if (shown) {
            if (auto *label = qobject_cast<QLabel *>(shown.data()))
                label->setText(guard->readOnlyHint());
            shown->setVisible(guard->readOnly());
        }
    };
    // Save is the connection's context and must not be null, while hint may be.
    QObject::connect(form, &PageController::changed, save, render);
    render();
}
