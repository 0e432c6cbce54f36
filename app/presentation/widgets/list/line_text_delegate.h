#pragma once

#include <QStyledItemDelegate>

// The cells of a view a page fills itself (a tree of permissions, a list of
// users, a matrix of balances): a cell lays out at most the first kLongestLine
// characters of its text, with no direction control reaching past it, and is
// cut to its column; the whole text shows in its tool tip. A server's text
// that runs on neither stalls the view nor widens its columns.
class LineTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Gives every column of view this delegate.
    static void install(QAbstractItemView *view);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
