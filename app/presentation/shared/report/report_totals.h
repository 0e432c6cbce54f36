#pragma once

#include <QColor>
#include <QList>
#include <QString>

class FigureTotal;
class QWidget;

// One figure of a report's totals strip.
struct ReportTotalItem
{
    QString label;
    QString value;
    QColor color;
    // What a marked figure's " *" says (figureTotalNote), as its tool tip.
    QString note = {};
};

// A total's size as the strip shows it, marked with its note where it left a
// figure out.
ReportTotalItem reportTotalItem(const QString &label, const FigureTotal &total, const QColor &color);

// A full-width strip of "label: value" figures that wrap.
QWidget *reportFooterTotals(const QList<ReportTotalItem> &items);
