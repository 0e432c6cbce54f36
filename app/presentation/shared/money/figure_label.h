#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/widgets/elided_label.h"

#include <QList>
#include <QString>

#include <optional>

// One figure shown with its label (none for a code standing alone).
struct ShownFigure
{
    QString label;
    FigureTotal total;
    std::optional<qint64> roundTo = std::nullopt;
};

// A figure with words of its own around it: a code before, a count after
// ("AED 1,250 (3)").
struct WordedFigure
{
    QString before;
    FigureTotal total;
    QString after = {};
    std::optional<qint64> roundTo = std::nullopt;
};

// Its text, the figure as figureTotalText shows it.
QString wordedFigureText(const WordedFigure &figure);

// A figure the server sent, or a total of figures, drawn one way everywhere:
// the dash where it cannot be read, the mark " *" where a figure was left out,
// and what the mark says always in the tool tip. One line whose words give
// way first: it never asks for less than its figures' width, and a server's
// name beside them never sets its least width.
class FigureLabel : public ElidedLabel
{
    Q_OBJECT
public:
    explicit FigureLabel(QWidget *parent = nullptr);

    // The figure alone, read left to right in any language.
    void setFigure(const FigureTotal &total, std::optional<qint64> roundTo = std::nullopt);
    // The figure between its words, read left to right.
    void setFigure(const WordedFigure &figure);
    // "label: figure" pairs in the layout's direction, each label beside its
    // figure, after lead (a currency's code) where there is one.
    void setFigures(const QList<ShownFigure> &figures, const QString &lead = {},
                    const QString &separator = QStringLiteral("   "));

    // The whole text as it reads, without its direction controls and marks.
    QString plainText() const;
    // The first note of the figures shown; empty when none is marked.
    QString note() const { return m_note; }

private:
    QString m_note;
};
