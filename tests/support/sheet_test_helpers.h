#pragma once

// Finding and driving the kit's sheets and dialogs in widget tests.

#include "core/calendar/jalali_date.h"
#include "event_barrier.h"
#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/jalali_date_dialog.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QListView>
#include <QTest>

#include <functional>
#include <memory>

namespace sheet_test {

// The visible top-level widget of type T now, if any.
template<typename T>
T *openNow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// The visible top-level widget of type T, waiting up to timeoutMs for it (as
// long as the QTRY_ checks wait).
template<typename T>
T *waitFor(int timeoutMs = 5000)
{
    T *found = nullptr;
    const bool shown = QTest::qWaitFor([&found] { return (found = openNow<T>()) != nullptr; }, timeoutMs);
    return shown ? found : nullptr;
}

template<typename T>
bool isOpen()
{
    return openNow<T>() != nullptr;
}

// Closes whatever sheet or dialog a test left open.
inline void closeAll()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QRect rowRect(RecordListArea *area, int row)
{
    QListView *view = area->view();
    return view->visualRect(view->model()->index(row, 0));
}

inline void tapRow(RecordListArea *area, int row)
{
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, rowRect(area, row).center());
}

inline void tapRowAction(RecordListArea *area, int row)
{
    const QRect icon = RecordCardDelegate::endIconRect(rowRect(area, row), area->view()->layoutDirection());
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, icon.center());
}

// The field of type T under root whose caption reads label; a field being
// replaced (hidden until it goes) is passed over.
template<typename T>
T *captioned(QWidget *root, const QString &label)
{
    for (T *field : root->findChildren<T *>()) {
        if (field->testAttribute(Qt::WA_WState_ExplicitShowHide) && field->isHidden())
            continue;
        for (QLabel *caption : field->template findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (caption->text() == label)
                return field;
        }
    }
    return nullptr;
}

// The search select under root whose caption reads label.
inline SystemSearchSelect *searchSelect(QWidget *root, const QString &label)
{
    return captioned<SystemSearchSelect>(root, label);
}

// The text as read, without the marks that isolate Latin text in a
// right-to-left layout.
inline QString shownText(QString text)
{
    text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
    return text;
}

// Presses the select's box, then the row of its sheet that reads text; true
// once the sheet closed on that row.
inline bool choose(SystemSearchSelect *select, const QString &text)
{
    if (!select)
        return false;
    QTest::mouseClick(select->box(), Qt::LeftButton);
    QPointer<SearchSelectSheet> sheet = waitFor<SearchSelectSheet>();
    if (!sheet)
        return false;
    for (int i = 0; i < sheet->list()->count(); ++i) {
        QListWidgetItem *item = sheet->list()->item(i);
        if (shownText(item->text()) == text) {
            QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, sheet->list()->visualItemRect(item).center());
            return QTest::qWaitFor([sheet] { return !sheet || !sheet->isVisible(); });
        }
    }
    return false;
}

// Answers the next yes/no question once it shows; the flag turns true once
// it was answered.
inline std::shared_ptr<bool> answerConfirm(bool yes)
{
    auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(0, [yes, answered] {
        if (ConfirmDialog *d = waitFor<ConfirmDialog>()) {
            QTest::mouseClick(yes ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
            *answered = true;
        }
    });
    return answered;
}

// Moves the dropdown captioned label under root down with the arrow key until
// it reads text (the field may be made anew after each choice); true then.
inline bool chooseByKeys(QWidget *root, const QString &label, const QString &text)
{
    for (int step = 0; step < 24; ++step) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SystemDropdown *dropdown = captioned<SystemDropdown>(root, label);
        if (!dropdown)
            return false;
        if (dropdown->comboBox()->currentText() == text)
            return true;
        dropdown->comboBox()->setFocus();
        QTest::keyClick(dropdown->comboBox(), Qt::Key_Down);
    }
    return false;
}

// Presses the date field's box, sets date in the date dialog and presses its
// confirm button; true once the dialog closed and the field took the date
// (its wait resumes from a queued call).
inline bool pickDate(SystemDateField *field, const QDate &date)
{
    if (!field)
        return false;
    QTest::mouseClick(field->box(), Qt::LeftButton);
    QPointer<JalaliDateDialog> dialog = waitFor<JalaliDateDialog>();
    if (!dialog)
        return false;
    const JalaliDate day = JalaliDate::fromGregorian(date);
    dialog->chooseYear(day.year);
    dialog->chooseMonth(day.month);
    dialog->chooseDay(day.day);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    return QTest::qWaitFor([dialog] { return !dialog || !dialog->isVisible(); }) && eventBarrier();
}

// Presses the button and, in the menu it pops up, the entry named name; true
// when the entry was pressed.
inline bool pressMenuItem(QToolButton *button, const QString &name)
{
    if (!button || !button->menu())
        return false;
    auto pressed = std::make_shared<bool>(false);
    // The menu runs its own loop until it closes; the press comes from inside it.
    QTimer::singleShot(0, button, [pressed, name] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *entry = menu->findChild<QAction *>(name);
        if (!entry || !menu->actions().contains(entry)) {
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        *pressed = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 3000) && *pressed;
}

} // namespace sheet_test
