#pragma once

#include <QColor>
#include <QList>
#include <QString>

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

// A full-width strip of "label: value" figures that wrap.
QWidget *reportFooterTotals(const QList<ReportTotalItem> &items);
