#pragma once

#include "presentation/pages/orders/common/order_rail.h"

#include <QFrame>
#include <QList>

class TotalsChip;

// The totals of the listed orders: per currency symbol the amount and, where
// pending orders have it, the pending balance. Hidden while nothing is listed.
class OrderTotalsRail : public QFrame
{
    Q_OBJECT
public:
    explicit OrderTotalsRail(QWidget *parent = nullptr);

    void setRail(const OrderRail &rail);
    // One text per currency chip, as shown.
    QStringList chipTexts() const;

private:
    QWidget *m_chips;
    QList<TotalsChip *> m_chipLabels;
};
