#pragma once

#include "presentation/shared/money/figure_total.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

// One figure of a report's totals strip. The strip draws it from its total,
// so its dash, its mark " *" and the mark's note (the tool tip) cannot be
// left out by a report.
struct ReportTotalItem
{
    QString label;
    FigureTotal total;
    // Its figure's tone; a total that shows the dash has none.
    QColor color;
    // After the figure: its side ("Dr", "Cr"), where it has one.
    QString sideWord = {};

    bool operator==(const ReportTotalItem &) const = default;
};

// A total's size as the strip shows it.
ReportTotalItem reportTotalItem(const QString &label, const FigureTotal &total, const QColor &color);
// The figure as the strip shows it: the total's text, then its side word.
QString reportTotalValue(const ReportTotalItem &item);

// A full-width strip of "label: value" figures that wrap.
QWidget *reportFooterTotals(const QList<ReportTotalItem> &items);
