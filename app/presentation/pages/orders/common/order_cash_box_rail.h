#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

class BanksAccountBalanceRail;
class LookupSelect;

// A register's cash box card: the cash box select and, while one is chosen,
// that box's balance card (collapsed at first).
class OrderCashBoxRail : public QFrame
{
    Q_OBJECT
public:
    explicit OrderCashBoxRail(std::function<void(std::optional<qint64>)> onChosen, QWidget *parent = nullptr);

    void setCashes(const QList<LookupItem> &cashes, std::optional<qint64> cashBoxId);

    LookupSelect *cashSelect() const { return m_select; }
    BanksAccountBalanceRail *balanceRail() const { return m_balance; }

private:
    LookupSelect *m_select;
    BanksAccountBalanceRail *m_balance;
};
