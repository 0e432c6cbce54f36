#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

// One group's figure (the colour a theme colour that reads on white) on the totals tab: its name in its colour, the base
// amount and the number of accounts, in a box tinted with the colour.
class NetWorthMiniStat : public QFrame
{
    Q_OBJECT
public:
    NetWorthMiniStat(const QString &label, const QColor &color, QWidget *parent = nullptr);

    // note: what a marked amount's " *" says, as its tool tip (figureTotalNote).
    void set(const QString &amount, const QString &count, const QString &note = {});

    QLabel *labelText() const { return m_label; }
    QLabel *amountText() const { return m_amount; }
    QLabel *wholeNumberText() const { return m_count; }

private:
    QLabel *m_label;
    QLabel *m_amount;
    QLabel *m_count;
};
