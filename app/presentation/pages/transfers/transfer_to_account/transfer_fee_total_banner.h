#pragma once

#include <QFrame>

class QLabel;

// A party's fee total: the title, then the amount and the transfer's currency.
class TransferFeeTotalBanner : public QFrame
{
    Q_OBJECT
public:
    explicit TransferFeeTotalBanner(const QString &title, QWidget *parent = nullptr);

    void setAmount(double amount, const QString &currency);
    QLabel *amountLabel() const { return m_amount; }

private:
    QLabel *m_amount;
};
