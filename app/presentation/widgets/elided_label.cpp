/*
 * Keeps three forms of one text: m_full as given, m_line as the single line to measure, and the
 * label's own text, cut to the present width. A new text, a resize or a font change leads to
 * elide(), which always starts again from m_line, so widening brings words back. The size hints
 * are also measured from m_line, so cutting the text doesn't shrink the space the label asks for.
 */
#include "presentation/widgets/elided_label.h"

#include "presentation/widgets/server_text.h"

#include <QEvent>

ElidedLabel::ElidedLabel(QWidget *parent)
    : ElidedLabel(QString(), parent)
{
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : PlainLabel(parent)
{
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    // An empty text passes on purpose: the constructor's first call may match the empty m_full and
    // must still set up the label.
    if (text == m_full && !text.isEmpty())
        return;
    m_full = text;
    m_line = lineText(text);
    m_lineWidth = -1;
    elide();
    updateGeometry();
}

// Needs no updateGeometry(), as the note appears only in the tool tip.
void ElidedLabel::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    elide();
}

int ElidedLabel::textSpace() const
{
    return qMax(0, contentsRect().width() - 2 * margin() - drawnIndent());
}

void ElidedLabel::elide()
{
    // Words give way; a figure is never cut.
    const QString shown = wordsGiveWay(m_line, fontMetrics(), textSpace());
    setText(shown);
    QStringList tip;
    // The first test catches a line cut for width, the second a text that lineText() had already
    // altered.
    if (shown != m_line || m_line != m_full)
        tip << withoutDirectionControls(m_full);
    if (!m_note.isEmpty())
        tip << m_note;
    setToolTip(tip.isEmpty() ? QString() : plainToolTip(tip.join(u'\n')));
}

QSize ElidedLabel::sizeHint() const
{
    // -1 means not measured; the width is cached until the text, font or style changes.
    if (m_lineWidth < 0)
        m_lineWidth = fontMetrics().horizontalAdvance(m_line);
    const QMargins margins = contentsMargins();
    return {qMin(m_lineWidth, kLabelWidestHint) + margins.left() + margins.right() + 2 * margin()
                + drawnIndent() + 1,
            PlainLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    if (m_lineWidth < 0)
        m_lineWidth = fontMetrics().horizontalAdvance(m_line);
    const QMargins margins = contentsMargins();
    // Its figures whole, or a letter of its words.
    const QFontMetrics metrics = fontMetrics();
    // With "W…" at 18 pixels and figures at 60, a 150-pixel line keeps at least 60, given a cap
    // above that; a 10-pixel line asks for just 10.
    const int least = qMin(qMax(metrics.horizontalAdvance(QStringLiteral("W\u2026")), figuresWidth(m_line, metrics)),
                           qMin(m_lineWidth, kLabelWidestHint));
    return {least + margins.left() + margins.right() + 2 * margin() + drawnIndent() + 1,
            PlainLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    PlainLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    PlainLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_lineWidth = -1;
        elide();
        updateGeometry();
    }
}
