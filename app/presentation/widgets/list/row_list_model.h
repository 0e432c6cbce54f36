#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>

// A list model over plain values (server rows, drawn lines). setRows tells the
// views only what changed: the rows that differ, then the rows added or
// removed at the end, so a view never rebuilds what stayed the same.
template<typename T>
class RowListModel : public QAbstractListModel
{
public:
    // The whole value of a row.
    static constexpr int RowRole = Qt::UserRole + 64;

    using QAbstractListModel::QAbstractListModel;

    const QList<T> &rows() const { return m_rows; }
    T rowAt(int row) const { return m_rows.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size() || role != RowRole)
            return {};
        return QVariant::fromValue(m_rows.at(index.row()));
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = QAbstractListModel::roleNames();
        names.insert(RowRole, QByteArrayLiteral("row"));
        return names;
    }

    void setRows(QList<T> rows)
    {
        const int kept = int(qMin(m_rows.size(), rows.size()));
        int runStart = -1;
        for (int row = 0; row <= kept; ++row) {
            const bool differs = row < kept && !(m_rows.at(row) == rows.at(row));
            if (differs) {
                m_rows[row] = rows.at(row);
                if (runStart < 0)
                    runStart = row;
            } else if (runStart >= 0) {
                emit dataChanged(index(runStart), index(row - 1));
                runStart = -1;
            }
        }
        if (rows.size() > m_rows.size()) {
            beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
            m_rows.append(rows.mid(m_rows.size()));
            endInsertRows();
        } else if (rows.size() < m_rows.size()) {
            beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
            m_rows.resize(rows.size());
            endRemoveRows();
        }
    }

private:
    QList<T> m_rows;
};
