#pragma once

#include <QAbstractListModel>
#include <QPointer>

class AccountStatementController;

// The statement's list as the views read it: each day's header and, while the
// day is open, its lines. Made again only when the controller's entries change.
class AccountStatementModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit AccountStatementModel(AccountStatementController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Follows the controller; true when the entries were made again.
    bool sync();

private:
    QPointer<AccountStatementController> m_controller;
    int m_count = 0;
    quint64 m_revision = 0;
    bool m_synced = false;
};
