#pragma once

#include <QFontMetrics>
#include <QLabel>

// A label that shows its text as typed, never as markup. Records come from the
// server, so a remark such as "<img src=...>" must read as those characters
// rather than load a file or restyle the page. Use it for every label; one
// that needs markup sets its format itself and escapes what it inserts.
// A direction control in its text (an override left open in a name) never
// reaches past the part that holds it: the figure beside it keeps its order.
// A text that runs on (a server's name or remark of pages) never widens the
// page nor stalls it: past kLabelLeastWidth the label takes the room its
// layout has, its line cut with "…" and the whole text in its tool tip, and
// of a text beyond kLongestLine characters only the first ones are laid out.
class PlainLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);

    // The most width a label insists on, and the most it asks for.
    static constexpr int kLabelLeastWidth = 480;
    static constexpr int kLabelWidestHint = 1600;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // What QLabel sets its text in from the aligned side: its indent, or
    // without one, half an "x" inside a frame (a style sheet's padding is one).
    int drawnIndent() const;

private:
    // A plain text longer than a line lays out: measured and drawn from its
    // first kLongestLine characters.
    bool isLongText() const;
    QString longTextShown() const;
    QSize longTextSize(int width) const;
    QRect textSpace() const;
    void paintText(const QString &text, int flags);
    // The text drawn cut to its line, where a plain one-line text does not fit.
    bool paintCut();
    void showWholeInToolTip(bool cut);

    QString m_cutToolTip; // the tool tip set for a cut text
};

// A line cut to width where the words give way and the figures never do:
// runs of words (a label, a name, with what is glued to their letters) lose
// their ends to "…", the longest first, while every figure (a token without
// a letter: digits, signs and marks) between them stays. A line without a
// digit is cut at its end. It may stay wider than width when its figures are.
QString wordsGiveWay(const QString &line, const QFontMetrics &metrics, int width);
// The narrowest a line reads at when its words give way: its figures whole.
int figuresWidth(const QString &line, const QFontMetrics &metrics);

// A tool tip reads markup too: text that would be taken for markup is
// escaped, anything else is kept as it is.
QString plainToolTip(const QString &text);

// A label's text stands on the reading side of its layout: a label aligns by
// its text's own direction, so a Latin or numeric text ("USD · 1403/01/01")
// would stand left on a right-to-left page. Keeps the vertical alignment.
void alignToReadingSide(QLabel *label);
