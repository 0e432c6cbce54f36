#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QStyledItemDelegate>

class RecordCardsModel;

// Draws record cards and group headers: the title with the amount at its end,
// the subtitle, a row of chips, "label  value" lines and a row of buttons,
// all mirrored in right-to-left languages. Heights follow the content, not the
// width, so a long list lays out without measuring text per row.
class RecordCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RecordCardDelegate(RecordCardsModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // A button's tooltip while the mouse rests on it.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the button id of card sits when the card is drawn in rect.
    static QRect buttonRect(const RecordCard &card, const QString &id, const QRect &rect,
                            Qt::LayoutDirection direction, const QFont &font);
    static QColor toneColor(CardTone tone);

    // True once after a release that pressed a button, so the view's click
    // that follows is not taken for a tap on the card.
    bool takeButtonPress();

signals:
    void buttonTriggered(int row, const QString &id);

private:
    RecordCardsModel *m_model;
    bool m_buttonPressed = false;
};
