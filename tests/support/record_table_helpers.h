#pragma once

// Reading a register's table as a user sees it: the records fully in view.
// Header-only: the support library does not link the App.

#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"

#include <QTreeView>

namespace table_test {
// The record rows (not group rows) drawn whole in the table's viewport.
inline int recordsInView(RecordListArea *area)
{
    QTreeView *table = area->table();
    // The rows the window shows: a page taller than its window is cut at the window's edge.
    const int windowBottom = table->viewport()->mapFrom(table->window(), QPoint(0, table->window()->height())).y();
    const int bottom = qMin(table->viewport()->height(), windowBottom);
    // Down the first column, wherever the reading direction puts it.
    const int x = table->visualRect(table->model()->index(0, 0)).center().x();
    int records = 0;
    for (QModelIndex row = table->indexAt(QPoint(x, 1)); row.isValid();
         row = table->indexBelow(row)) {
        if (table->visualRect(row).bottom() >= bottom)
            break;
        if (!area->tableModel()->isGroupRow(row))
            ++records;
    }
    return records;
}

// The table row of the owner's row (its cards model's row).
inline QRect rowRect(RecordListArea *area, int sourceRow)
{
    return area->table()->visualRect(area->tableModel()->indexOfSource(sourceRow));
}
} // namespace table_test
