#pragma once

#include "presentation/shared/money/figure_label.h"

#include <QColor>

// A rounded chip of totals ("USD  Amount: 100 *  Pending balance: 70 *"):
// a FigureLabel on a tint, so a register or report that shows totals in a
// chip draws the dash, the mark and its note as every other one does.
class TotalsChip : public FigureLabel
{
    Q_OBJECT
public:
    // tint: the chip's ground; text: its words and figures; border: its edge
    // (none when invalid).
    TotalsChip(const QColor &tint, const QColor &text, QWidget *parent = nullptr, const QColor &border = {});
};
