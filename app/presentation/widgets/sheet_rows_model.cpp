#include "presentation/widgets/sheet_rows_model.h"

SheetRowsModel::SheetRowsModel(Formatter formatter, QObject *parent)
    : QAbstractListModel(parent)
    , m_formatter(std::move(formatter))
{
}

void SheetRowsModel::setRows(const QList<QVariantMap> &rows)
{
    beginResetModel();
    m_rows = rows;
    m_shown.clear();
    m_shown.reserve(rows.size());
    for (const QVariantMap &row : rows)
        m_shown.append(m_formatter ? m_formatter(row) : SheetRow{});
    endResetModel();
}

int SheetRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SheetRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const SheetRow &row = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::ToolTipRole:
        return row.subtitle.isEmpty() ? row.title : row.title + u'\n' + row.subtitle;
    case SubtitleRole:
        return row.subtitle;
    case TrailingRole:
        return row.trailing;
    case TappableRole:
        return row.tappable;
    default:
        return {};
    }
}

Qt::ItemFlags SheetRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}
