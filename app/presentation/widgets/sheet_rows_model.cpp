/*
 * Wraps a ServerListModel and turns its raw rows into SheetRow values for display. sheetRow()
 * formats a row when it is first asked for and keeps the result in m_shown, which data() and the
 * row delegate then share. Changes in the source empty the matching entries, so the next request
 * formats the row anew.
 */
#include "presentation/widgets/sheet_rows_model.h"

#include "presentation/widgets/list/server_list_model.h"

SheetRowsModel::SheetRowsModel(ServerListModel *source, Formatter formatter, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_source(source)
    , m_formatter(std::move(formatter))
{
    // Connected before the proxy's own handlers, so the formatted rows are
    // forgotten before the views hear of a change.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                forget(topLeft.row(), bottomRight.row());
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, &SheetRowsModel::forgetAll);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &SheetRowsModel::forgetAll);
    connect(source, &QAbstractItemModel::rowsMoved, this, &SheetRowsModel::forgetAll);
    connect(source, &QAbstractItemModel::modelReset, this, &SheetRowsModel::forgetAll);
    connect(source, &QAbstractItemModel::layoutChanged, this, &SheetRowsModel::forgetAll);
    // Qt calls slots in the order they were connected, so this call has to stay below the
    // connections above.
    setSourceModel(source);
}

QList<QVariantMap> SheetRowsModel::rows() const
{
    return m_source ? m_source->rows() : QList<QVariantMap>();
}

QVariantMap SheetRowsModel::rowAt(int row) const
{
    return m_source ? m_source->rowAt(row) : QVariantMap();
}

// A row out of range, or a source that is gone, gives a default SheetRow: empty texts, but
// tappable still true.
SheetRow SheetRowsModel::sheetRow(int row) const
{
    if (!m_source || row < 0 || row >= m_source->rowCount())
        return {};
    // After forgetAll() the list is empty. With 3 rows in the source it grows back to 3 empty
    // entries, and only the requested one is formatted.
    if (m_shown.size() != m_source->rowCount())
        m_shown.resize(m_source->rowCount());
    std::optional<SheetRow> &shown = m_shown[row];
    if (!shown)
        shown = m_formatter ? m_formatter(m_source->rows().at(row)) : SheetRow{};
    return *shown;
}

// The range includes last and may reach past what is cached: with 3 entries, forget(1, 5) resets
// rows 1 and 2.
void SheetRowsModel::forget(int first, int last)
{
    for (int row = qMax(0, first); row <= last && row < m_shown.size(); ++row)
        m_shown[row].reset();
}

QVariant SheetRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return sheetRow(index.row()).title;
    // The tooltip carries the full texts, which the delegate may have elided.
    case Qt::ToolTipRole: {
        const SheetRow row = sheetRow(index.row());
        return row.subtitle.isEmpty() ? row.title : row.title + u'\n' + row.subtitle;
    }
    case SubtitleRole:
        return sheetRow(index.row()).subtitle;
    case TrailingRole:
        return sheetRow(index.row()).trailing;
    case TappableRole:
        return sheetRow(index.row()).tappable;
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

Qt::ItemFlags SheetRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows are enabled so that they react to the mouse, but are neither selectable nor editable.
    return Qt::ItemIsEnabled;
}
