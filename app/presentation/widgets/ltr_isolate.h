#pragma once

#include <QList>
#include <QString>
#include <Qt>

// Wraps text (an amount, a code, a Latin name) in a left-to-right isolate, so
// it reads left to right inside right-to-left text without reordering what
// stands around it.
QString ltrIsolate(const QString &text);

// A value whose own text may read either way (a name, an account): in a
// right-to-left layout, text that starts left to right ("Noor Trading Co.")
// goes through ltrIsolate so its end stays at its end; any other text, and
// every text in a left-to-right layout, as it is.
QString isolateLatin(const QString &text, Qt::LayoutDirection layout);

// A name, in any script, as one run whose own first letter sets its
// direction: a full stop or bracket at its end stays at its end inside text
// of the other direction ("Sara Rahimi Trading Co." in a Persian line).
QString nameIsolate(const QString &text);

// One label and its figure on a totals or summary line. A figure without a
// label (a currency code) stands as a run of its own.
struct LabelledFigure
{
    QString label;
    QString figure;
};

// A totals or summary line of label-and-figure pairs ("Total: 1,250.5   Remain: 40").
// Each pair is one isolated run in the layout's direction, its figure
// isolated left to right inside it, so in a right-to-left line every label
// stays beside its own figure and the pairs read in their order; the line
// starts with a mark of the layout's direction, so it reads in it wherever
// it is drawn.
QString figuresLine(const QList<LabelledFigure> &pairs, Qt::LayoutDirection layout,
                    const QString &separator = QStringLiteral("   "));
// The same in the application's layout direction.
QString figuresLine(const QList<LabelledFigure> &pairs, const QString &separator = QStringLiteral("   "));
