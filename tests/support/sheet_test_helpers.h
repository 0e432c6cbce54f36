#pragma once

// Finding and driving the kit's sheets and dialogs in widget tests.

#include "presentation/widgets/list/record_card_delegate.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/sheets/search_select_sheet.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QListView>
#include <QTest>

#include <functional>
#include <memory>

namespace sheet_test {

// The visible top-level widget of type T, waiting up to timeoutMs for it.
template<typename T>
T *waitFor(int timeoutMs = 3000)
{
    T *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&found] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *shown = qobject_cast<T *>(w); shown && shown->isVisible()) {
                    found = shown;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return shown ? found : nullptr;
}

template<typename T>
bool isOpen()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible())
            return true;
    }
    return false;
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

// The search select under root whose caption reads label.
inline SystemSearchSelect *searchSelect(QWidget *root, const QString &label)
{
    for (SystemSearchSelect *select : root->findChildren<SystemSearchSelect *>()) {
        for (QLabel *caption : select->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (caption->text() == label)
                return select;
        }
    }
    return nullptr;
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
        if (item->text() == text) {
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

} // namespace sheet_test
