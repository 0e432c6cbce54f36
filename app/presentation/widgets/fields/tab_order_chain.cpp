#include "presentation/widgets/fields/tab_order_chain.h"

#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QWidget>

namespace {
void tabChainCollectFocusable(QWidget *widget, QList<QWidget *> &out);

void tabChainCollectFromLayout(QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        if (QWidget *child = item->widget())
            tabChainCollectFocusable(child, out);
        else if (QLayout *inner = item->layout())
            tabChainCollectFromLayout(inner, out);
    }
}

void tabChainCollectFocusable(QWidget *widget, QList<QWidget *> &out)
{
    if (widget->isHidden())
        return;
    if (widget->focusPolicy() & Qt::TabFocus)
        out << widget;
    if (auto *scroll = qobject_cast<QScrollArea *>(widget)) {
        if (QWidget *inner = scroll->widget())
            tabChainCollectFocusable(inner, out);
        return;
    }
    if (QLayout *layout = widget->layout())
        tabChainCollectFromLayout(layout, out);
}
} // namespace

void chainTabOrder(QWidget *root)
{
    QList<QWidget *> chain;
    tabChainCollectFocusable(root, chain);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}
