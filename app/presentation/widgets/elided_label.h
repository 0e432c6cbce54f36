#pragma once

#include "presentation/widgets/plain_label.h"

// One line of text that keeps to its space: a chip, a rail's line, a card's
// line. Where the text does not fit its words give way ("…"), the whole text
// in the tool tip; its figures are never cut, so it takes at least their
// width (a chip of figures grows past a short line). It asks for the width of its whole text (up to kLongestLine
// characters, so a 100,000-character text never is laid out whole) and takes
// less where the layout has less.
class ElidedLabel : public PlainLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    // What a mark in the text means (a total's " *"): always in the tool tip.
    void setNote(const QString &note);
    bool isElided() const { return text() != m_line; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();
    int textSpace() const;

    QString m_full;
    QString m_note;
    QString m_line; // what one line may lay out of it
    mutable int m_lineWidth = -1;
};
