/*
 * Makes the Tab key follow the order in which widgets sit in their layouts. A depth-first walk
 * collects the focusable widgets, and each is then linked to the next.
 */
#include "presentation/pages/cash_cheque/common/cc_tab_order.h"

#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QWidget>

namespace {
void ccCollectFocusable(QWidget *widget, QList<QWidget *> &out);

void ccCollectFromLayout(QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        if (QWidget *child = item->widget())
            ccCollectFocusable(child, out);
        else if (QLayout *inner = item->layout())
            ccCollectFromLayout(inner, out);
    }
}

void ccCollectFocusable(QWidget *widget, QList<QWidget *> &out)
{
    // isHidden() is false for a child whose window is merely not shown yet, so the chain can be
    // built before opening. A hidden widget drops out with all its contents.
    if (widget->isHidden())
        return;
    if (widget->focusPolicy() & Qt::TabFocus)
        out << widget;
    if (auto *scroll = qobject_cast<QScrollArea *>(widget)) {
        if (QWidget *inner = scroll->widget())
            ccCollectFocusable(inner, out);
        return;
    }
    if (QLayout *layout = widget->layout())
        ccCollectFromLayout(layout, out);
}
} // namespace

void ccChainTabOrder(QWidget *root)
{
    QList<QWidget *> chain;
    ccCollectFocusable(root, chain);
    // Widgets A, B and C give the pairs A-B and B-C; fewer than two give none.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}
