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
    if (text == m_full && !text.isEmpty())
        return;
    m_full = text;
    m_line = lineText(text);
    m_lineWidth = -1;
    elide();
    updateGeometry();
}

int ElidedLabel::textSpace() const
{
    return qMax(0, contentsRect().width() - 2 * margin() - qMax(0, indent()));
}

void ElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_line, Qt::ElideRight, textSpace());
    setText(shown);
    setToolTip(shown == m_line && m_line == m_full ? QString() : plainToolTip(withoutDirectionControls(m_full)));
}

QSize ElidedLabel::sizeHint() const
{
    if (m_lineWidth < 0)
        m_lineWidth = fontMetrics().horizontalAdvance(m_line);
    const QMargins margins = contentsMargins();
    return {qMin(m_lineWidth, kLabelWidestHint) + margins.left() + margins.right() + 2 * margin()
                + qMax(0, indent()) + 1,
            PlainLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int least = qMin(fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")), sizeHint().width());
    return {least + margins.left() + margins.right() + 2 * margin(), PlainLabel::minimumSizeHint().height()};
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
