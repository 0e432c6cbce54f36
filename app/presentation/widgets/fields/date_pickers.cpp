/*
 * Shows a modal date dialog without blocking and resumes the coroutine when it is answered. Each
 * dialog and the dimming barrier sit in a QPointer, because their parent window may be destroyed
 * during the wait.
 */
#include "presentation/widgets/fields/date_pickers.h"

#include "core/calendar/calendar_prefs.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/sheets/date_dialog.h"
#include "presentation/widgets/sheets/dialog_result.h"
#include "presentation/widgets/sheets/jalali_date_dialog.h"

#include <QPointer>
#include <QWidget>

namespace {
QWidget *dialogParent(QWidget *context)
{
    return context ? context->window() : kitContextWindow();
}
} // namespace

// initial is a reference and context a raw pointer, so both are used only before the coroutine
// first suspends; after that, either may be gone.
QCoro::Task<std::optional<QDate>> pickPreferredDate(QWidget *context, const QDate &initial)
{
    if (CalendarPrefs::currentType() == 0) {
        QPointer<JalaliDateDialog> dialog = new JalaliDateDialog(initial, dialogParent(context));
        dialog->open();
        const int code = co_await dialogResult(dialog.data());
        if (!dialog)
            co_return std::nullopt;
        // deleteLater() waits for the event loop, so selectedDate() can still be read below.
        dialog->deleteLater();
        if (code != QDialog::Accepted)
            co_return std::nullopt;
        co_return dialog->selectedDate();
    }
    std::optional<QDate> picked;
    // Capturing by reference works because picked lives in this coroutine's frame, which outlasts
    // the awaited call.
    std::function<void(const QDate &)> take = [&picked](const QDate &d) { picked = d; };
    co_await showDateDialog(context, initial, std::move(take));
    co_return picked;
}

QCoro::Task<void> showDateDialog(QWidget *context, const QDate &initial,
                                 std::function<void(const QDate &)> picked)
{
    // Deleted after the answer: its state is read from it.
    QWidget *parent = dialogParent(context);
    QPointer<QWidget> barrier;
    if (parent) {
        // The window behind the dialog is dimmed by black at 45 %.
        barrier = new QWidget(parent);
        barrier->setObjectName(QStringLiteral("dateDialogBarrier"));
        barrier->setAttribute(Qt::WA_StyledBackground);
        // 115 of 255 is about 0.45.
        barrier->setStyleSheet(QStringLiteral("background: rgba(0,0,0,115);"));
        barrier->setGeometry(parent->rect());
        barrier->show();
        barrier->raise();
    }
    QPointer<DateDialog> dialog = new DateDialog(initial, parent);
    dialog->open();
    const int code = co_await dialogResult(dialog.data());
    // Removed before the dialog is checked, so the dimming ends even if the dialog was destroyed.
    if (barrier)
        barrier->deleteLater();
    if (!dialog)
        co_return;
    dialog->deleteLater();
    if (code == QDialog::Accepted && dialog->state().selected && picked)
        picked(*dialog->state().selected);
}
