#pragma once

#include <QStyledItemDelegate>

class SheetRowsModel;

// Draws one sheet row: an optional leading icon, the title over the
// subtitle, a trailing text and an end icon, with a thin divider under it.
// A press on an enabled remove icon is reported as actionTriggered.
class SheetRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SheetRowDelegate(SheetRowsModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the end icon of a row drawn in rect sits.
    static QRect actionRect(const QRect &rect, Qt::LayoutDirection direction);

signals:
    void actionTriggered(int row);

private:
    SheetRowsModel *m_model;
};
