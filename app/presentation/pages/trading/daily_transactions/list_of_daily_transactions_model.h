#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

class ListOfDailyTransactionsController;

// What the daily register's list shows, in order: each group's header and,
// while the group is open, its trades; then the grand totals. Made again only
// when the groups or the collapsed ones change, never per paint.
class ListOfDailyTransactionsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    struct Entry
    {
        enum class Kind { header, trade, totals };
        Kind kind = Kind::trade;
        int group = -1; // index into the controller's groups
        int row = -1;   // index into its rows (trades only)
    };

    explicit ListOfDailyTransactionsModel(ListOfDailyTransactionsController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    Entry entryAt(int row) const { return m_entries.value(row); }
    // The list row of a group's header; -1 when there is none.
    int headerRow(const QString &key) const;

    // Follows the controller; true when the entries were made again.
    bool sync();

private:
    QPointer<ListOfDailyTransactionsController> m_controller;
    QList<Entry> m_entries;
    quint64 m_revision = 0;
    QSet<QString> m_collapsed;
    bool m_synced = false;
};
