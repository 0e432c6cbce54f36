#pragma once

#include "presentation/shared/money/figure_total.h"
#include <QFrame>

class QLabel;

// A total at the foot of a list: the label and the amount coloured by its
// sign; the emphasised one is tinted blue and larger.
class NetWorthFooterTotal : public QFrame
{
    Q_OBJECT
public:
    NetWorthFooterTotal(const QString &label, bool emphasised, QWidget *parent = nullptr);

    void setAmount(double amount);
    // A total: marked, and its note in the tool tip, where a figure was left out.
    void setAmount(const FigureTotal &total);

    QLabel *labelText() const { return m_label; }
    QLabel *amountText() const { return m_amount; }

private:
    bool m_emphasised;
    QLabel *m_label;
    QLabel *m_amount;
};
