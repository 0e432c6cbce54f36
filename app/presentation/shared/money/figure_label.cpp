/*
 * Composes the one-line text of figures and the note that goes with it, then passes both to the
 * elided label. Each setter replaces text and note together, so a label can be reused for new
 * figures.
 */
#include "presentation/shared/money/figure_label.h"

#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/server_text.h"

#include <QStringList>

FigureLabel::FigureLabel(QWidget *parent)
    : ElidedLabel(parent)
{
}

void FigureLabel::setFigure(const FigureTotal &total, std::optional<qint64> roundTo)
{
    // With both words empty, only the isolated figure is left.
    setFigure(WordedFigure{QString(), total, QString(), roundTo});
}

void FigureLabel::setFigure(const WordedFigure &figure)
{
    m_note = figureTotalNote(figure.total);
    setFullText(wordedFigureText(figure));
    setNote(m_note);
}

void FigureLabel::setFigures(const QList<ShownFigure> &figures, const QString &lead, const QString &separator)
{
    QList<LabelledFigure> pairs;
    if (!lead.isEmpty())
        pairs.append({QString(), lead});
    m_note.clear();
    for (const ShownFigure &figure : figures) {
        pairs.append({figure.label, figureTotalText(figure.total, figure.roundTo)});
        // Later notes are ignored once one is found.
        if (m_note.isEmpty())
            m_note = figureTotalNote(figure.total);
    }
    setFullText(figuresLine(pairs, layoutDirection(), separator));
    setNote(m_note);
}

QString FigureLabel::plainText() const
{
    // U+200E and U+200F are the left-to-right and right-to-left marks, removed separately after
    // the direction controls.
    return withoutDirectionControls(fullText()).remove(QChar(0x200E)).remove(QChar(0x200F));
}

QString wordedFigureText(const WordedFigure &figure)
{
    QStringList parts;
    // Empty words are left out of the join, so no stray space appears beside the figure.
    if (!figure.before.isEmpty())
        parts << figure.before;
    parts << ltrIsolate(figureTotalText(figure.total, figure.roundTo));
    if (!figure.after.isEmpty())
        parts << figure.after;
    return parts.join(QLatin1Char(' '));
}
