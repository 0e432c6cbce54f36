#pragma once

#include <QFrame>

class FigureTotal;
class QLabel;

// The voucher's totals on one line tinted green while they balance, red
// while they do not: total debit, total credit and the balance. Read, not
// visited: no Tab stop.
class JournalTotals : public QFrame
{
    Q_OBJECT
public:
    explicit JournalTotals(QWidget *parent = nullptr);

    // A total that left a figure out is marked, its note in the tool tip, and
    // so is the balance drawn from it.
    void setTotals(const FigureTotal &totalDebit, const FigureTotal &totalCredit, bool balanced);

    QLabel *debitValue() const { return m_debit; }
    QLabel *creditValue() const { return m_credit; }
    QLabel *balanceValue() const { return m_balance; }
    bool balanced() const { return m_balanced; }

private:
    QLabel *m_debit;
    QLabel *m_credit;
    QLabel *m_balance;
    bool m_balanced = true;
};
