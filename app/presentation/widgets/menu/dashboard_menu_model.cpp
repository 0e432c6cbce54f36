/*
 * Serves a list of menu sections to Qt item views as a tree of two levels, titles on top and tiles
 * below. The internal id of an index tells the levels apart, so parent(), item(), data() and
 * flags() work from numbers and no index points into the list. setSections() either resets the
 * whole model or, when the row counts match, swaps the list and reports single rows.
 */
#include "presentation/widgets/menu/dashboard_menu_model.h"

namespace {
// Tile rows carry their section's row + 1; section rows carry 0.
constexpr quintptr kSectionRowId = 0;

// onTap is left out, as std::function values can't be compared with each other. A changed tap
// needs no signal, since setSections() takes over the whole new list.
bool menuItemShowsSame(const DashboardMenuItem &a, const DashboardMenuItem &b)
{
    return a.title == b.title && a.icon == b.icon && a.enabled == b.enabled && a.destructive == b.destructive;
}
} // namespace

DashboardMenuModel::DashboardMenuModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

// Row counts are compared section by section: sizes 2 and 3 against 3 and 2 are different shapes,
// though both hold five tiles.
bool DashboardMenuModel::sameShape(const QList<DashboardMenuSection> &sections) const
{
    if (sections.size() != m_sections.size())
        return false;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (sections.at(i).items.size() != m_sections.at(i).items.size())
            return false;
    }
    return true;
}

void DashboardMenuModel::setSections(QList<DashboardMenuSection> sections)
{
    if (!sameShape(sections)) {
        beginResetModel();
        m_sections = std::move(sections);
        endResetModel();
        return;
    }
    // Same rows: take the new items (their taps may hold fresh state) and
    // report only what shows differently.
    QList<QModelIndex> changed;
    for (int s = 0; s < int(sections.size()); ++s) {
        if (sections.at(s).title != m_sections.at(s).title)
            changed << index(s, 0);
        const QList<DashboardMenuItem> &items = sections.at(s).items;
        for (int i = 0; i < int(items.size()); ++i) {
            if (!menuItemShowsSame(items.at(i), m_sections.at(s).items.at(i)))
                changed << index(i, 0, index(s, 0));
        }
    }
    // The comparison above needs the old list and the listeners below must read the new one, so
    // the swap sits between them. The gathered indexes stay good because no row was added or
    // removed.
    m_sections = std::move(sections);
    for (const QModelIndex &row : changed)
        emit dataChanged(row, row);
}

const DashboardMenuItem *DashboardMenuModel::item(const QModelIndex &index) const
{
    // An index of another model, such as a filter on top of this one, carries an internal id with
    // another meaning, so it is turned away before the id is used.
    if (!index.isValid() || index.model() != this || index.internalId() == kSectionRowId)
        return nullptr;
    const qsizetype section = qsizetype(index.internalId() - 1);
    if (section >= m_sections.size() || index.row() >= m_sections.at(section).items.size())
        return nullptr;
    return &m_sections.at(section).items.at(index.row());
}

QModelIndex DashboardMenuModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_sections.size() ? createIndex(row, 0, kSectionRowId) : QModelIndex();
    // A tile as parent has no children, which ends the tree at two levels.
    if (parent.internalId() != kSectionRowId || parent.row() >= m_sections.size()
        || row >= m_sections.at(parent.row()).items.size())
        return {};
    // Without the + 1 a tile of section 0 would get id 0 and pass for a section row. Tile 4 of
    // section 2 gets row 4 and id 3, and parent() turns the 3 back into row 2.
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex DashboardMenuModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kSectionRowId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, kSectionRowId);
}

int DashboardMenuModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_sections.size());
    if (parent.internalId() != kSectionRowId || parent.row() >= m_sections.size())
        return 0;
    return int(m_sections.at(parent.row()).items.size());
}

int DashboardMenuModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant DashboardMenuModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == kSectionRowId) {
        if (index.row() >= m_sections.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return m_sections.at(index.row()).title;
        case SectionRole:
            return true;
        default:
            return {};
        }
    }
    const DashboardMenuItem *shown = item(index);
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return shown->title;
    case GlyphRole:
        return shown->icon;
    case DestructiveRole:
        return shown->destructive;
    case SectionRole:
        return false;
    default:
        return {};
    }
}

Qt::ItemFlags DashboardMenuModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() == kSectionRowId)
        return Qt::ItemIsEnabled;
    const DashboardMenuItem *shown = item(index);
    // A dimmed tile takes neither focus nor taps.
    if (!shown || !shown->enabled)
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
