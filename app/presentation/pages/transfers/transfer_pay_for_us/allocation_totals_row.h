#pragma once

#include <QFrame>

class AppLocalizations;
class FigureTotal;
class QLabel;

// The allocation rows' total and what remains of the order's amount (may be
// negative), both read left to right.
class AllocationTotalsRow : public QFrame
{
    Q_OBJECT
public:
    explicit AllocationTotalsRow(const AppLocalizations &loc, QWidget *parent = nullptr);

    void setValues(const FigureTotal &total, const FigureTotal &remain);
    QLabel *totalLabel() const { return m_total; }
    QLabel *remainLabel() const { return m_remain; }

private:
    const AppLocalizations &m_loc;
    QLabel *m_total;
    QLabel *m_remain;
};
