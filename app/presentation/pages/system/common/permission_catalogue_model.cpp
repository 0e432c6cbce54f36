/*
 * Groups flat permission rows into categories and presents them as a two-level tree. m_categories
 * holds the full data, while m_shown holds only positions into it, so a change of categories or
 * search rebuilds m_shown inside a model reset. Ticking rewrites just the "checked" key and
 * repaints through refreshChecks. An edit in a view goes the other way: setData emits
 * tickRequested and leaves the data alone until one of the setters for checks is called.
 */
#include "presentation/pages/system/common/permission_catalogue_model.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace {
const QString kChecked = QStringLiteral("checked");

// A category's row carries no internal id; a permission row carries its
// shown category's position plus one.
constexpr quintptr kCategoryRow = 0;
} // namespace

PermissionCatalogueModel::PermissionCatalogueModel(Base base, QObject *parent)
    : QAbstractItemModel(parent)
    , m_base(base)
{
}

QList<PermissionCategory> PermissionCatalogueModel::group(const QVariant &answer,
                                                          const std::function<void(QVariantMap &)> &addState)
{
    // An answer that is not a map becomes an empty one here, so the lookup of "permissions" fails
    // and the answer itself is read as the list.
    const QVariantMap object = answer.typeId() == QMetaType::QVariantMap ? answer.toMap() : QVariantMap();
    const QList<QVariantMap> rows = object.contains(QStringLiteral("permissions"))
                                        ? systemNormalizeMapList(object.value(QStringLiteral("permissions")))
                                        : systemNormalizeMapList(answer);
    QList<PermissionCategory> categories;
    for (QVariantMap row : rows) {
        // Rows without a usable category id share the category with id 0 instead of being dropped.
        const qint64 id = systemInt(row.value(QStringLiteral("categoryId"))).value_or(0);
        auto it = std::find_if(categories.begin(), categories.end(),
                               [id](const PermissionCategory &c) { return c.id == id; });
        if (it == categories.end()) {
            categories.append({id, systemTextForm(row.value(QStringLiteral("categoryName"))), {}});
            // Appending may move the list's storage and invalidate it, so the iterator is taken
            // again from the end.
            it = categories.end() - 1;
        }
        // row is a copy, so the added state keys reach the stored row but not the answer's list.
        if (addState)
            addState(row);
        it->rows.append(row);
    }
    return categories;
}

std::optional<qint64> PermissionCatalogueModel::permissionId(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("id")));
}

QString PermissionCatalogueModel::label(const QVariantMap &row)
{
    return systemPick(row, {QStringLiteral("name"), QStringLiteral("title")});
}

QList<PermissionCategory> PermissionCatalogueModel::filtered(const QList<PermissionCategory> &categories,
                                                             const QString &search)
{
    const QString needle = search.trimmed().toLower();
    // A blank search returns the categories untouched, including those without rows; with a text,
    // categories left empty are dropped.
    if (needle.isEmpty())
        return categories;
    QList<PermissionCategory> out;
    for (const PermissionCategory &category : categories) {
        PermissionCategory kept{category.id, category.name, {}};
        for (const QVariantMap &row : category.rows) {
            // Only the name is searched: a row known by its title alone is never found.
            if (systemTextForm(row.value(QStringLiteral("name"))).toLower().contains(needle))
                kept.rows.append(row);
        }
        if (!kept.rows.isEmpty())
            out.append(kept);
    }
    return out;
}

void PermissionCatalogueModel::setCategories(QList<PermissionCategory> categories)
{
    // m_shown indexes into m_categories, so both must change within one reset; otherwise a view
    // could ask for rows through outdated positions. A reset also invalidates the indexes that
    // views hold.
    beginResetModel();
    m_categories = std::move(categories);
    rebuildShown();
    endResetModel();
}

void PermissionCatalogueModel::setSearch(const QString &text)
{
    // Compares the raw text, so the same search again causes no reset and views keep their
    // expansion and selection.
    if (text == m_search)
        return;
    beginResetModel();
    m_search = text;
    rebuildShown();
    endResetModel();
}

// Recomputes which categories and rows are visible, storing positions instead of copies. With the
// search "rate" and matches at rows 1 and 4 of category 2, the entry is {2, {1, 4}}. The matching
// rule is the one in filtered, and the two must stay alike.
void PermissionCatalogueModel::rebuildShown()
{
    m_shown.clear();
    const QString needle = m_search.trimmed().toLower();
    for (int c = 0; c < m_categories.size(); ++c) {
        Shown shown{c, {}};
        bool matched = needle.isEmpty();
        const QList<QVariantMap> &rows = m_categories.at(c).rows;
        for (int r = 0; r < rows.size(); ++r) {
            const bool hit =
                needle.isEmpty() || systemTextForm(rows.at(r).value(QStringLiteral("name"))).toLower().contains(needle);
            // Set before the id check below, so a category whose only matches lack an id still
            // appears, with no rows under it.
            matched = matched || hit;
            // A row without a whole-number id stays in the catalogue, unshown.
            if (hit && permissionId(rows.at(r)))
                shown.rows.append(r);
        }
        if (matched)
            m_shown.append(shown);
    }
}

// Announces changed ticks without a reset, so views keep their expansion and selection. Category
// rows are left out because their data does not depend on "checked".
void PermissionCatalogueModel::refreshChecks()
{
    for (int c = 0; c < m_shown.size(); ++c) {
        const int count = int(m_shown.at(c).rows.size());
        // dataChanged takes one range under a single parent, hence one signal for each shown
        // category; an empty one has no last row to name.
        if (count > 0)
            emit dataChanged(index(0, 0, index(c, 0)), index(count - 1, columnCount() - 1, index(c, 0)));
    }
}

// Does not stop at the first match, because the same id may occur in several categories and their
// boxes must agree. The search reads only "name", so m_shown stays valid.
void PermissionCatalogueModel::setChecked(qint64 id, bool ticked)
{
    for (PermissionCategory &category : m_categories) {
        for (QVariantMap &row : category.rows) {
            if (permissionId(row) == id)
                row.insert(kChecked, ticked);
        }
    }
    refreshChecks();
}

void PermissionCatalogueModel::setAllChecked(bool ticked)
{
    // Walks the full catalogue, so rows hidden by the search or lacking an id are set as well.
    for (PermissionCategory &category : m_categories) {
        for (QVariantMap &row : category.rows)
            row.insert(kChecked, ticked);
    }
    refreshChecks();
}

void PermissionCatalogueModel::setCategoryChecked(qint64 categoryId, bool ticked)
{
    for (PermissionCategory &category : m_categories) {
        if (category.id != categoryId)
            continue;
        for (QVariantMap &row : category.rows)
            row.insert(kChecked, ticked);
    }
    refreshChecks();
}

// Counts rows, not distinct ids, over the whole catalogue: a permission ticked in two categories
// counts twice, and the search has no effect.
int PermissionCatalogueModel::checkedCount() const
{
    int count = 0;
    for (const PermissionCategory &category : m_categories) {
        for (const QVariantMap &row : category.rows)
            count += systemBool(row.value(kChecked)) ? 1 : 0;
    }
    return count;
}

bool PermissionCatalogueModel::baseState(const QVariantMap &row) const
{
    return systemBool(row.value(m_base == Base::user ? QStringLiteral("fromGroup") : QStringLiteral("granted")));
}

// Finds the stored row behind a permission index, or null for category rows and positions out of
// range. The pointer leads into m_categories, so use it at once and do not keep it across a
// change.
const QVariantMap *PermissionCatalogueModel::rowAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == kCategoryRow)
        return nullptr;
    const int shownCategory = int(index.internalId()) - 1;
    if (shownCategory >= m_shown.size() || index.row() >= m_shown.at(shownCategory).rows.size())
        return nullptr;
    const Shown &shown = m_shown.at(shownCategory);
    // Two lookups: with m_shown[0] = {2, {1, 4}}, internal id 1 and row 1 lead to row 4 of
    // category 2.
    return &m_categories.at(shown.category).rows.at(shown.rows.at(index.row()));
}

QModelIndex PermissionCatalogueModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < m_shown.size() ? createIndex(row, column, kCategoryRow) : QModelIndex();
    // Only category rows have children; a permission row as parent gives an invalid index.
    if (parent.internalId() != kCategoryRow || parent.row() >= m_shown.size()
        || row >= m_shown.at(parent.row()).rows.size())
        return {};
    // The parent's position is stored plus one so that the first category gives 1 and cannot be
    // mistaken for kCategoryRow, which is 0.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex PermissionCatalogueModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kCategoryRow)
        return {};
    // Undoes the plus one: internal id 3 gives the category at row 2. Parents are given in column
    // 0, the column that rowCount accepts.
    return createIndex(int(child.internalId()) - 1, 0, kCategoryRow);
}

int PermissionCatalogueModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_shown.size());
    // By Qt's convention children hang under column 0 only, so the other columns of a category
    // report none.
    if (parent.internalId() != kCategoryRow || parent.column() != 0 || parent.row() >= m_shown.size())
        return 0;
    return int(m_shown.at(parent.row()).rows.size());
}

int PermissionCatalogueModel::columnCount(const QModelIndex &) const
{
    // The user page shows "From group" beside a row; the group page a
    // category's "Check all" and "Uncheck all".
    return m_base == Base::user ? 2 : 3;
}

QVariant PermissionCatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const AppLocalizations &loc = AppLocalizations::of();
    if (index.internalId() == kCategoryRow) {
        if (index.row() >= m_shown.size())
            return {};
        const PermissionCategory &category = m_categories.at(m_shown.at(index.row()).category);
        if (role == CategoryIdRole)
            return category.id;
        if (index.column() == 0) {
            if (role == Qt::DisplayRole) {
                // A blank category name is shown as a dash so that the heading does not end after
                // the colon.
                const QString name = category.name.trimmed().isEmpty() ? QStringLiteral("\u2014") : category.name;
                return loc.sysUsGroup() + QStringLiteral(": ") + name;
            }
            if (role == Qt::FontRole) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        }
        // The action columns exist for groups only; on the user page the second cell of a category
        // stays empty.
        if (m_base != Base::group)
            return {};
        const bool checkAll = index.column() == kCheckAllColumn;
        if (role == Qt::DisplayRole)
            return checkAll ? loc.sysUsCheckAll() : loc.sysUsUncheckAll();
        if (role == Qt::ForegroundRole)
            return QColor::fromRgba(checkAll ? AppColors::primaryBlue : AppColors::red);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    const QVariantMap *row = rowAt(index);
    if (!row)
        return {};
    const bool checked = systemBool(row->value(kChecked));
    const bool fromBase = baseState(*row);
    if (role == PermissionIdRole)
        return permissionId(*row).value_or(0);
    // Answered before the column checks, so every cell of a permission row reports the difference,
    // not just the one with the box.
    if (role == DiffersRole)
        return checked != fromBase;
    // Only a user's row that the group grants has text here; group pages leave this cell blank on
    // permission rows.
    if (index.column() == 1) {
        if (m_base == Base::user && fromBase) {
            if (role == Qt::DisplayRole)
                return loc.sysFromGroup();
            if (role == Qt::ForegroundRole)
                return QColor::fromRgba(AppColors::mutedGrey);
        }
        return {};
    }
    if (index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return label(*row);
    case Qt::CheckStateRole:
        return checked ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        // For a user, ticked but not from the group gives teal, and unticked though from the group
        // gives red. A group page keeps the dark text and marks a difference by a heavier font
        // below.
        if (checked == fromBase)
            return QColor::fromRgba(AppColors::darkText);
        if (m_base == Base::group)
            return QColor::fromRgba(AppColors::darkText);
        // Taken from the group, or added to it.
        return QColor::fromRgba(checked ? AppColors::teal : AppColors::red);
    case Qt::FontRole:
        if (m_base == Base::group && checked != fromBase) {
            QFont font;
            font.setWeight(QFont::DemiBold);
            return font;
        }
        return {};
    default:
        return {};
    }
}

bool PermissionCatalogueModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Category rows give null here, so a tick on them is refused; only the box in column 0 can be
    // edited.
    const QVariantMap *row = rowAt(index);
    if (!row || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    const std::optional<qint64> id = permissionId(*row);
    if (!id)
        return false;
    // Nothing is stored here. The box changes when the owner answers with setChecked, whose
    // dataChanged makes views read it again; without that answer the old state stays.
    emit tickRequested(*id, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PermissionCatalogueModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() == kCategoryRow)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the first cell of a permission row is checkable, matching what setData accepts.
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// categoryRow counts shown categories, so it shifts with the search and is not a position in
// categories(). The scan returns the first match in that category.
QModelIndex PermissionCatalogueModel::indexOf(int categoryRow, qint64 id) const
{
    if (categoryRow < 0 || categoryRow >= m_shown.size())
        return {};
    const QModelIndex parent = index(categoryRow, 0);
    for (int r = 0; r < rowCount(parent); ++r) {
        const QModelIndex child = index(r, 0, parent);
        if (child.data(PermissionIdRole).toLongLong() == id)
            return child;
    }
    return {};
}
