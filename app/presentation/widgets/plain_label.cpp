#include "presentation/widgets/plain_label.h"

#include "presentation/widgets/server_text.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

PlainLabel::PlainLabel(QWidget *parent)
    : PlainLabel(QString(), parent)
{
}

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Before the text, so it is never laid out as rich text even once.
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool PlainLabel::isLongText() const
{
    if (textFormat() != Qt::PlainText)
        return false;
    const QString whole = text();
    return whole.size() > kLongestLine || longestMarkRun(whole) > kLongestMarkRun;
}

QString PlainLabel::longTextShown() const
{
    return lineText(text());
}

QRect PlainLabel::textSpace() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QSize PlainLabel::longTextSize(int width) const
{
    const QMargins margins = contentsMargins();
    const int sides = margins.left() + margins.right() + 2 * margin();
    const int ends = margins.top() + margins.bottom() + 2 * margin();
    const QFontMetrics metrics = fontMetrics();
    if (!wordWrap() || width < 0) {
        const int wide = qMin(metrics.horizontalAdvance(longTextShown()), kLabelWidestHint);
        const int high = wordWrap() ? metrics.lineSpacing() * 2 : metrics.height();
        return {wide + sides, high + ends};
    }
    const QRect laid = metrics.boundingRect(QRect(0, 0, qMax(1, width - sides), 1 << 20),
                                            Qt::TextWordWrap | Qt::TextWrapAnywhere, longTextShown());
    return {width, laid.height() + ends};
}

QSize PlainLabel::sizeHint() const
{
    QSize size = isLongText() ? longTextSize(-1) : QLabel::sizeHint();
    size.setWidth(qMin(size.width(), kLabelWidestHint));
    return size;
}

QSize PlainLabel::minimumSizeHint() const
{
    QSize size = isLongText() ? longTextSize(-1) : QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    size.setWidth(qMin(size.width(), kLabelLeastWidth + margins.left() + margins.right() + 2 * margin()));
    return size;
}

int PlainLabel::heightForWidth(int width) const
{
    return isLongText() ? longTextSize(width).height() : QLabel::heightForWidth(width);
}

void PlainLabel::paintEvent(QPaintEvent *event)
{
    // QLabel's text is set without a hook of ours (through QLabel pointers
    // too): it is contained where it is drawn, once per text.
    const QString shown = text();
    if (const QString contained = containedText(shown); contained.size() != shown.size())
        setText(contained);
    if (isLongText()) {
        showWholeInToolTip(true);
        if (wordWrap()) {
            paintText(longTextShown(), Qt::TextWordWrap | Qt::TextWrapAnywhere);
        } else {
            paintText(fontMetrics().elidedText(longTextShown(), Qt::ElideRight, textSpace().width()), 0);
        }
        return;
    }
    if (!paintCut())
        QLabel::paintEvent(event);
}

void PlainLabel::paintText(const QString &text, int flags)
{
    // As QLabel draws a plain text, in the text's own direction.
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    flags |= int(QStyle::visualAlignment(direction, alignment()))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, textSpace(), flags, option.palette, isEnabled(), text, foregroundRole());
}

void PlainLabel::showWholeInToolTip(bool cut)
{
    // The whole text in the tool tip while it is cut; a tool tip of the owner's stays.
    if (cut && (toolTip().isEmpty() || toolTip() == m_cutToolTip)) {
        m_cutToolTip = plainToolTip(withoutDirectionControls(text()));
        setToolTip(m_cutToolTip);
    } else if (!cut && !m_cutToolTip.isEmpty() && toolTip() == m_cutToolTip) {
        m_cutToolTip.clear();
        setToolTip(QString());
    }
}

bool PlainLabel::paintCut()
{
    const QString whole = text();
    const bool plainLine = textFormat() == Qt::PlainText && !wordWrap() && pixmap().isNull()
        && textInteractionFlags() == Qt::NoTextInteraction && !whole.contains(u'\n');
    // The label's own measure, kept by QLabel, tells most that they fit.
    const bool cut = plainLine && QLabel::sizeHint().width() > width()
        && fontMetrics().horizontalAdvance(whole) > textSpace().width();
    showWholeInToolTip(cut);
    if (!cut)
        return false;
    paintText(fontMetrics().elidedText(whole, Qt::ElideRight, textSpace().width()), 0);
    return true;
}

QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void alignToReadingSide(QLabel *label)
{
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    const Qt::Alignment side = label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(vertical | side | Qt::AlignAbsolute);
}
