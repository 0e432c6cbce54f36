/*
 * Joins the two ways a record list reports a press, card taps and table clicks, into one callback
 * that gets a row index, and wraps a list in margins.
 */
#include "presentation/pages/system/common/list_page/selectable_list.h"

#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"

#include <QBoxLayout>
#include <QTreeView>

void selectRowOnPress(RecordListArea *list, QObject *context, std::function<void(int)> select)
{
    QObject::connect(list, &RecordListArea::rowTapped, context, select);
    if (QTreeView *table = list->table()) {
        QObject::connect(table, &QTreeView::clicked, context, [list, select](const QModelIndex &index) {
            if (!list->tableModel())
                return;
            // The table reports a view index, so it is mapped to the list's own row first; a
            // negative result means no row and is dropped.
            const int row = list->tableModel()->sourceRow(index);
            if (row >= 0)
                select(row);
        });
    }
}

QWidget *systemListHolder(QWidget *list)
{
    auto *holder = new QWidget;
    auto *margin = new QVBoxLayout(holder);
    margin->setContentsMargins(12, 0, 12, 8);
    margin->addWidget(list);
    return holder;
}
