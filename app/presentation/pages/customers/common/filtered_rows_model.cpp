/*
 * Serves a cached list of row indexes to a view and refills it through two callbacks; nothing here
 * listens for changes, so the owner has to call sync() after each one.
 */
#include "presentation/pages/customers/common/filtered_rows_model.h"

FilteredRowsModel::FilteredRowsModel(Indexes indexes, Revision revision, QObject *parent)
    : QAbstractListModel(parent)
    , m_indexes(std::move(indexes))
    , m_revision(std::move(revision))
{
    sync();
}

int FilteredRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FilteredRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    return m_rows.at(index.row());
}

bool FilteredRowsModel::sync()
{
    const quint64 revision = m_revision();
    // m_seen starts at 0, so m_synced is what lets the first call fill the rows when the revision
    // is also 0.
    if (m_synced && revision == m_seen)
        return false;
    m_synced = true;
    m_seen = revision;
    beginResetModel();
    m_rows = m_indexes();
    endResetModel();
    return true;
}
