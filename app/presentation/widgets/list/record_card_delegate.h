#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QFont>
#include <QHash>
#include <QPen>
#include <QPointer>
#include <QStyledItemDelegate>

class QVariantAnimation;
class RecordCardsModel;

// Draws record cards and group headers: the title with the amount at its end,
// the subtitle, a row of chips, "label  value" lines and a row of buttons,
// all mirrored in right-to-left languages. Heights follow the content, not the
// width: one height per shape (kind, subtitle, chips, number of lines,
// buttons), worked out once. A card not read yet counts the height of the first
// card of its kind until it is drawn, so a long list lays out without reading
// every card.
//
// The row look (sheets' lists) draws each card as one compact row instead: an
// optional leading icon, the title over the subtitle, the amount and an end
// icon, with a thin divider under it. A press on an enabled remove icon is
// reported as endIconTriggered.
//
// A card's frame (selected, a tone of its own such as a cancelled record's,
// the keyboard's focus) changes over frameFadeMs rather than at once.
class RecordCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum class Look { card, row };
    static constexpr int frameFadeMs = 160;

    explicit RecordCardDelegate(RecordCardsModel *model, QObject *parent = nullptr);

    void setLook(Look look) { m_look = look; }
    Look look() const { return m_look; }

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
    // A card's own ground (a row marked in a colour) made pale enough for
    // every tone's text to read on it.
    static QColor readableBackground(const QColor &background);
    // The whole text of the part of card (title, subtitle, chip, line) at a
    // point, when that part is cut to its space; empty otherwise.
    static QString cutTextAt(const RecordCard &card, const QRect &rect, Qt::LayoutDirection direction,
                             const QFont &font, const QPoint &at);
    // Where the end icon of a row drawn in rect sits (the row look).
    static QRect endIconRect(const QRect &rect, Qt::LayoutDirection direction);

    // True once after a release that pressed a button, so the view's click
    // that follows is not taken for a tap on the card.
    bool takeButtonPress();

    // The frame last drawn around the card of row, and whether it is still
    // on its way to the card's own.
    QPen shownFrame(int row) const;
    bool isFrameFading(int row) const;

signals:
    void buttonTriggered(int row, const QString &id);
    void endIconTriggered(int row);

private:
    int cardHeight(int row, const QFont &font) const;
    int heightOf(const RecordCard &card, const QFont &font) const;
    QSize rowSizeHint(const RecordCard &card, const QStyleOptionViewItem &option) const;
    void paintRow(QPainter *painter, const RecordCard &card, const QStyleOptionViewItem &option) const;

    // The frame to draw for card now: its own, or on the way to it.
    QPen frameFor(int row, const QPen &target, QWidget *view) const;

    struct FrameFade
    {
        QPen target;
        QPen from;
        QPointer<QVariantAnimation> fade;
        QPen shown;
    };

    RecordCardsModel *m_model;
    mutable QHash<int, FrameFade> m_frames; // by row
    Look m_look = Look::card;
    bool m_buttonPressed = false;
    mutable QFont m_heightFont;
    mutable QHash<quint32, int> m_heights; // by shape
    mutable int m_guess[2] = {0, 0};       // the first card's height, the first header's
};
