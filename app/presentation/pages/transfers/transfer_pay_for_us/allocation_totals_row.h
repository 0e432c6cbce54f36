#pragma once

#include "presentation/shared/money/figure_label.h"

#include <QFrame>

class AppLocalizations;

// The allocation rows' total and what remains of the order's amount (may be
// negative), both read left to right.
class AllocationTotalsRow : public QFrame
{
    Q_OBJECT
public:
    explicit AllocationTotalsRow(const AppLocalizations &loc, QWidget *parent = nullptr);

    void setValues(const FigureTotal &total, const FigureTotal &remain);
    FigureLabel *totalLabel() const { return m_total; }
    FigureLabel *remainLabel() const { return m_remain; }

private:
    const AppLocalizations &m_loc;
    FigureLabel *m_total;
    FigureLabel *m_remain;
};
