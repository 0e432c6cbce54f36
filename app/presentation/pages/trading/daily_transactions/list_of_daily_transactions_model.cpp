/*
 * Lays the controller's groups of trades out as one flat list of entries for the cards and the
 * table to read. sync() takes the controller's revision and collapsed set, builds the entries anew
 * when either differs from the last run, and resets the model around the swap. An entry holds
 * indexes into the controller's groups and rows, not the data itself, so sync() has to follow a
 * regrouping before the entries are read again.
 */
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_model.h"

#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/widgets/list/record_cards_model.h"

ListOfDailyTransactionsModel::ListOfDailyTransactionsModel(ListOfDailyTransactionsController *controller,
                                                           QObject *parent)
    : QAbstractListModel(parent)
    , m_controller(controller)
{
    sync();
}

int ListOfDailyTransactionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListOfDailyTransactionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size() || !m_controller)
        return {};
    const Entry &entry = m_entries.at(index.row());
    if (role == RecordCardsModel::ShapeRole) {
        // The table look's groups: a header over its trades, the totals apart.
        const RecordCardsModel::Shape shape = entry.kind == Entry::Kind::header ? RecordCardsModel::Shape::groupHeader
            : entry.kind == Entry::Kind::totals                                 ? RecordCardsModel::Shape::standalone
                                                                                : RecordCardsModel::Shape::record;
        return int(shape);
    }
    if (role != Qt::DisplayRole)
        return {};
    const QList<DtGroup> &groups = m_controller->grouped();
    // The bound matters because the groups may have shrunk since the last sync().
    if (entry.kind == Entry::Kind::header && entry.group < groups.size())
        return groups.at(entry.group).key;
    return {};
}

int ListOfDailyTransactionsModel::headerRow(const QString &key) const
{
    if (!m_controller)
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        if (entry.kind == Entry::Kind::header && m_controller->grouped().value(entry.group).key == key)
            return i;
    }
    return -1;
}

// Two groups of 3 and 2 trades with the second collapsed give 6 entries: header, 3 trades, header,
// totals.
bool ListOfDailyTransactionsModel::sync()
{
    if (!m_controller)
        return false;
    const quint64 revision = m_controller->groupsRevision();
    const QSet<QString> &collapsed = m_controller->collapsedGroups();
    // Without m_synced a first call at revision 0 with nothing collapsed would match the members'
    // initial values and count as no change.
    if (m_synced && revision == m_revision && collapsed == m_collapsed)
        return false;
    m_synced = true;
    m_revision = revision;
    m_collapsed = collapsed;

    QList<Entry> entries;
    const QList<DtGroup> &groups = m_controller->grouped();
    for (int g = 0; g < groups.size(); ++g) {
        entries.append(Entry{Entry::Kind::header, g, -1});
        if (collapsed.contains(groups.at(g).key))
            continue;
        for (int row : groups.at(g).rows)
            entries.append(Entry{Entry::Kind::trade, g, row});
    }
    if (!groups.isEmpty())
        entries.append(Entry{Entry::Kind::totals, -1, -1});
    // The list is built aside and swapped inside the reset, so a view never reads it half made.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    return true;
}
