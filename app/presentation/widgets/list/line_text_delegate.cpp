/*
 * Shortens the text of view cells before they are laid out and shows the whole of it in a tool tip
 * when the cell cuts it. Both the painting and the tool tip's measuring go through
 * initStyleOption, so they judge the same text.
 */
#include "presentation/widgets/list/line_text_delegate.h"

#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

void LineTextDelegate::install(QAbstractItemView *view)
{
    // The view becomes the parent and so deletes the delegate; setItemDelegate takes no ownership.
    view->setItemDelegate(new LineTextDelegate(view));
}

void LineTextDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = lineText(option->text);
}

bool LineTextDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (!event || event->type() != QEvent::ToolTip || !index.isValid()
        || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString whole = index.data(Qt::DisplayRole).toString();
    // Width alone is not enough below: cell.text is already shortened and may fit its column while
    // the whole text runs on.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Only a cut text needs its whole shown.
    if (whole.size() <= kLongestLine && cell.fontMetrics.horizontalAdvance(cell.text) <= cell.rect.width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), plainToolTip(withoutDirectionControls(whole)), view);
    return true;
}
