#pragma once

// Whether each label of a line of label-and-figure pairs (figuresLine) is
// drawn beside its own figure: the line laid out as the label lays it out,
// as a label draws it, and the places of its parts compared. Header-only.

#include "presentation/widgets/ltr_isolate.h"

#include <QFont>
#include <QGlyphRun>
#include <QStringList>
#include <QTextLayout>

namespace figure_pairs {

// Where a part of a line is drawn, left to right.
struct Span
{
    qreal left = 0;
    qreal right = 0;
    bool operator==(const Span &) const = default;
};

inline Span drawnSpan(const QString &text, const QFont &font, Qt::LayoutDirection direction, qsizetype from,
                      qsizetype length)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QRectF box;
    for (const QGlyphRun &run : layout.glyphRuns(int(from), int(length)))
        box = box.united(run.boundingRect());
    return {box.left(), box.right()};
}

// What is out of place in text as a label draws it (its direction that of the
// text's first strong letter), read in direction: a label not beside its own
// figure (in reading order: the label, then its figure), a part of another
// pair between them, pairs out of their order. Empty when every pair reads whole.
inline QStringList faults(const QString &text, const QFont &font, Qt::LayoutDirection direction,
                          const QList<LabelledFigure> &pairs)
{
    const Qt::LayoutDirection laidOut = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    struct Drawn
    {
        Span label;
        Span figure;
        bool hasLabel = false;
    };
    QStringList out;
    QList<Drawn> drawn;
    QList<Span> all;
    for (const LabelledFigure &pair : pairs) {
        // A figure stands in its own left-to-right isolate.
        const qsizetype figureAt = text.indexOf(ltrIsolate(pair.figure));
        if (figureAt < 0) {
            out << QStringLiteral("no figure %1").arg(pair.figure);
            continue;
        }
        Drawn d{{}, drawnSpan(text, font, laidOut, figureAt + 1, pair.figure.size()), !pair.label.isEmpty()};
        all << d.figure;
        if (d.hasLabel) {
            const qsizetype labelAt = text.indexOf(pair.label);
            if (labelAt < 0) {
                out << QStringLiteral("no label %1").arg(pair.label);
                continue;
            }
            d.label = drawnSpan(text, font, laidOut, labelAt, pair.label.size());
            all << d.label;
        }
        drawn << d;
    }
    const bool rtl = direction == Qt::RightToLeft;
    // first is read before second: to its right in a right-to-left line.
    const auto readsBefore = [rtl](const Span &first, const Span &second) {
        return rtl ? second.right <= first.left + 0.5 : first.right <= second.left + 0.5;
    };
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const Drawn &d = drawn.at(i);
        const QString name = pairs.at(i).label.isEmpty() ? pairs.at(i).figure : pairs.at(i).label;
        if (d.hasLabel) {
            if (!readsBefore(d.label, d.figure))
                out << QStringLiteral("%1 after its figure").arg(name);
            const qreal from = qMin(d.label.left, d.figure.left);
            const qreal to = qMax(d.label.right, d.figure.right);
            for (const Span &other : all) {
                const qreal middle = (other.left + other.right) / 2;
                if (!(other == d.label) && !(other == d.figure) && middle > from && middle < to)
                    out << QStringLiteral("%1 apart from its figure").arg(name);
            }
        }
        if (i > 0 && !readsBefore(drawn.at(i - 1).figure, d.hasLabel ? d.label : d.figure))
            out << QStringLiteral("%1 out of order").arg(name);
    }
    out.removeDuplicates();
    return out;
}

} // namespace figure_pairs
