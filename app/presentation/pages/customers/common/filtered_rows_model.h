#pragma once

#include <QAbstractListModel>
#include <QList>

#include <functional>

// The rows a page shows after its client-side filter, one list row each, as
// indexes into its controller's rows. Made again only when the filter's
// revision moves, so a keystroke costs one reset, never a row-by-row compare.
class FilteredRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using Indexes = std::function<QList<int>()>;
    using Revision = std::function<quint64()>;

    FilteredRowsModel(Indexes indexes, Revision revision, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The controller's row behind a list row; -1 for none.
    int sourceRow(int row) const { return m_rows.value(row, -1); }
    // Follows the controller; true when the rows were made again.
    bool sync();

private:
    Indexes m_indexes;
    Revision m_revision;
    QList<int> m_rows;
    quint64 m_seen = 0;
    bool m_synced = false;
};
