/*
 * Lays out fields side by side or stacked, depending on the width the layout is given. The height
 * calculation and the actual placement both ask isSideBySide and itemHeight, so the height
 * promised to the parent matches the space the items then take. The widget at the end fills this
 * layout with two fields and repeats the same test against its own current width.
 */
#include "presentation/widgets/fields/ops_field_pair.h"

#include "presentation/resource/app_dimens.h"

OpsFieldPairLayout::OpsFieldPairLayout(int breakpoint, int gap, QWidget *parent)
    : QLayout(parent)
    , m_breakpoint(breakpoint)
    , m_gap(gap)
{
    setContentsMargins(0, 0, 0, 0);
}

OpsFieldPairLayout::~OpsFieldPairLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Only the layout items are
    // deleted here; the widgets belong to their parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void OpsFieldPairLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *OpsFieldPairLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int OpsFieldPairLayout::itemHeight(QLayoutItem *item, int width) const
{
    // An empty item, such as one holding a hidden widget, takes no height, so stacked fields close
    // up over it.
    if (item->isEmpty())
        return 0;
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

int OpsFieldPairLayout::heightForWidth(int width) const
{
    if (isSideBySide(width)) {
        // With width 420 and gap 8 each half is (420 - 8) / 2 = 206; the line is as high as its
        // taller item.
        const int half = (width - m_gap) / 2;
        int h = 0;
        for (QLayoutItem *item : m_items)
            h = qMax(h, itemHeight(item, half));
        return h;
    }
    int h = 0;
    for (QLayoutItem *item : m_items)
        h += itemHeight(item, width);
    return h;
}

QSize OpsFieldPairLayout::sizeHint() const
{
    int w = 0;
    for (QLayoutItem *item : m_items)
        w = qMax(w, item->sizeHint().width());
    return {w, heightForWidth(w)};
}

QSize OpsFieldPairLayout::minimumSize() const
{
    int w = 0;
    for (QLayoutItem *item : m_items)
        w = qMax(w, item->minimumSize().width());
    // Zero height because the real height depends on the width and comes from heightForWidth.
    return {w, 0};
}

void OpsFieldPairLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    if (isSideBySide(rect.width())) {
        const int half = (rect.width() - m_gap) / 2;
        for (int i = 0; i < m_items.size(); ++i) {
            QLayoutItem *item = m_items.at(i);
            // Right to left swaps the two slots, so the first item stands on the right. With x 0,
            // width 420 and gap 8, slot 0 starts at 0 and slot 1 at 206 + 8 = 214.
            const int slot = rtl ? 1 - i : i;
            const int x = rect.x() + slot * (half + m_gap);
            item->setGeometry(QRect(x, rect.y(), half, itemHeight(item, half)));
        }
        return;
    }
    int y = rect.y();
    for (QLayoutItem *item : m_items) {
        const int h = itemHeight(item, rect.width());
        item->setGeometry(QRect(rect.x(), y, rect.width(), h));
        y += h;
    }
}

OpsFieldPair::OpsFieldPair(QWidget *first, QWidget *second, int breakpoint, QWidget *parent)
    : QWidget(parent)
    , m_layout(new OpsFieldPairLayout(breakpoint, qRound(AppDimens::current().space8), this))
{
    setObjectName(QStringLiteral("opsFieldPair"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout->addWidget(first);
    m_layout->addWidget(second);
}

bool OpsFieldPair::isSideBySide() const
{
    return m_layout->isSideBySide(width());
}
