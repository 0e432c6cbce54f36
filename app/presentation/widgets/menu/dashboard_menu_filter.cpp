/*
 * Filters a two-level menu by title: tiles are tested against the stored lower-case query, and
 * recursive filtering brings in their sections.
 */
#include "presentation/widgets/menu/dashboard_menu_filter.h"

DashboardMenuFilter::DashboardMenuFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Section rows never match by themselves: they show through their tiles.
    setRecursiveFilteringEnabled(true);
}

void DashboardMenuFilter::setQuery(const QString &searchText)
{
    const QString query = searchText.trimmed().toLower();
    if (query == m_query)
        return;
    m_query = query;
    invalidateFilter();
}

bool DashboardMenuFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Top-level rows are refused even for an empty query, so a section without tiles stays hidden.
    if (!sourceParent.isValid())
        return false;
    if (m_query.isEmpty())
        return true;
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return row.data(Qt::DisplayRole).toString().toLower().contains(m_query);
}
