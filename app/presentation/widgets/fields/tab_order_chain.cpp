/*
 * Makes Tab follow the order in which layouts place widgets, and finds where the focus should
 * start. Two functions that call each other walk the layouts and collect a flat list, which
 * chainTabOrder links pair by pair. TabOrderKeeper repeats this after layout changes, and
 * firstFieldInTabOrder reads the resulting chain.
 */
#include "presentation/widgets/fields/tab_order_chain.h"

#include "presentation/widgets/page/ops_form_columns.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace {
void tabChainCollectFocusable(QWidget *widget, QList<QWidget *> &out);

void tabChainCollectFromLayout(QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        // Spacers have neither a widget nor a layout and fall through.
        if (QWidget *child = item->widget())
            tabChainCollectFocusable(child, out);
        else if (QLayout *inner = item->layout())
            tabChainCollectFromLayout(inner, out);
    }
}

void tabChainCollectFocusable(QWidget *widget, QList<QWidget *> &out)
{
    // A widget goes in ahead of its contents. Children that no layout places are not reached,
    // except through the two special cases below.
    if (widget->focusPolicy() & Qt::TabFocus)
        out << widget;
    if (auto *scroll = qobject_cast<QScrollArea *>(widget)) {
        if (QWidget *inner = scroll->widget())
            tabChainCollectFocusable(inner, out);
        return;
    }
    // Two columns read section by section, as in one column, not column by
    // column: each section's fields together, the sections in their order.
    if (auto *columns = qobject_cast<OpsFormColumns *>(widget)) {
        for (QWidget *section : columns->sections())
            tabChainCollectFocusable(section, out);
        return;
    }
    if (QLayout *layout = widget->layout())
        tabChainCollectFromLayout(layout, out);
}
// Chains its root again, once per turn of the event loop, after a watched
// widget's layout asked to be redone.
class TabOrderKeeper : public QObject
{
public:
    // As a child of root, the keeper is deleted with it, so m_root stays valid for the keeper's
    // life.
    explicit TabOrderKeeper(QWidget *root)
        : QObject(root)
        , m_root(root)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest && !m_pending) {
            m_pending = true;
            // The zero timer waits for the event loop, so several requests in one turn cost a
            // single new chain.
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                chainTabOrder(m_root);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_root;
    bool m_pending = false;
};
} // namespace

void keepTabOrderFromLayout(QWidget *root, const QList<QWidget *> &watched)
{
    chainTabOrder(root);
    auto *keeper = new TabOrderKeeper(root);
    for (QWidget *w : watched.isEmpty() ? QList<QWidget *>{root} : watched)
        w->installEventFilter(keeper);
}

void chainTabOrder(QWidget *root)
{
    QList<QWidget *> chain;
    tabChainCollectFocusable(root, chain);
    // A list of A, B, C links A to B, then B to C; fewer than two entries change nothing.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

bool focusFirstIn(QWidget *root)
{
    QWidget *target = root->focusPolicy() & Qt::TabFocus ? root : nullptr;
    // This is the order of the object tree, which can differ from the Tab order.
    const QList<QWidget *> inner = root->findChildren<QWidget *>();
    for (qsizetype i = 0; !target && i < inner.size(); ++i) {
        QWidget *w = inner.at(i);
        // Visibility is judged relative to root, so this also works before root itself is shown.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(root))
            target = w;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    return target != nullptr;
}

QWidget *firstFieldInTabOrder(QWidget *root)
{
    QWidget *firstFocusable = nullptr;
    // The focus chain is a ring through the whole window: the walk ends on returning to root and
    // skips widgets outside it.
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (!root->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisibleTo(root))
            continue;
        // A scroll area holds the fields; it is none itself.
        if (qobject_cast<QScrollArea *>(w))
            continue;
        // Lists and multi-line editors count through QAbstractScrollArea, which is why QScrollArea
        // had to be ruled out first.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractScrollArea *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
            || w->property("kitField").toString() == QLatin1String("box"))
            return w;
        if (!firstFocusable)
            firstFocusable = w;
    }
    return firstFocusable;
}
