#pragma once

#include <QFrame>

class QLabel;

// A total of the trade form: the label on one side, the amount (left to
// right) on the other; the emphasised one in the accent colour.
class TradeAmountBanner : public QFrame
{
    Q_OBJECT
public:
    TradeAmountBanner(const QString &label, double amount, bool emphasised, QWidget *parent = nullptr);

    void setAmount(double amount);
    QLabel *amountLabel() const { return m_amount; }

private:
    QLabel *m_amount;
};
