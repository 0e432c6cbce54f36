/*
 * Places items in wrapping rows from the start side of the reading direction. setGeometry() and
 * heightForWidth() share doLayout(), so the height reported matches the rows placed. The layout
 * owns its items until takeAt() hands one back.
 */
#include "presentation/widgets/page/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(int hSpacing, int vSpacing, QWidget *parent)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // Null for an index out of range, which also ends the destructor's loop.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Room for the largest item is enough, since the others can wrap.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        QSize hint = item->sizeHint();
        // An item wider than a line (a chip of long text) keeps to the line.
        hint.setWidth(qMin(hint.width(), qMax(area.width(), item->minimumSize().width())));
        // An item that takes no room takes no gap either.
        if (hint.width() == 0) {
            if (!testOnly)
                item->setGeometry(QRect(area.topLeft(), QSize(0, 0)));
            continue;
        }
        // With a width of 100 and a gap of 8, a third item of 40 would start at 96 and wraps. The
        // first item of a line stays, however wide.
        if (x > 0 && x + hint.width() > area.width()) {
            x = 0;
            y += lineHeight + m_vSpace;
            lineHeight = 0;
        }
        if (!testOnly) {
            // x counts from the start side: right to left, an item of 30 at x 0 in an area of 0 to
            // 99 starts at 70.
            const int left = rtl ? area.right() + 1 - x - hint.width() : area.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + m_hSpace;
        lineHeight = qMax(lineHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    return y + lineHeight - rect.y() + m.bottom();
}
