#pragma once

#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>

// The bank accounts stored for one account, from "/customer-banks" (the
// server answers with every account's banks; this account's are kept in the
// server's order).
class CustomerBanksController : public QObject
{
    Q_OBJECT
public:
    explicit CustomerBanksController(qint64 aid, QObject *parent = nullptr);

    ServerListModel *model() const { return m_list; }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    QCoro::Task<void> load() { return m_list->load(); }

private:
    QCoro::Task<ListAnswer> fetch() const;

    qint64 m_aid;
    ServerListModel *m_list;
};
