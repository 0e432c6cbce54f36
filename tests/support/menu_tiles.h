#pragma once

// Presses a tile of a dashboard menu as a user does.

#include "presentation/widgets/menu/dashboard_menu_grid.h"
#include "presentation/widgets/menu/dashboard_menu_view.h"

#include <QTest>

namespace menu_tiles {

// Clicks the tile on screen with title as a user would: scrolled into view,
// pressed and released over it. False when there is no such tile.
inline bool clickTile(DashboardMenuView *view, const QString &title)
{
    const QModelIndex index = view->tileIndex(title);
    if (!index.isValid())
        return false;
    DashboardMenuGrid *grid = view->grid();
    grid->scrollTo(index);
    const QPoint center = grid->visualRect(index).center();
    if (!grid->viewport()->rect().contains(center))
        return false;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, center);
    return true;
}

} // namespace menu_tiles
