#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;

// A soft shadow under a card, painted by the card's parent from a blurred
// image made once per look. A graphics effect would draw the card and every
// field in it off screen and blur it again on each frame (a caret's blink
// included); this draws a few pixmap pieces.
class CardShadow : public QObject
{
public:
    struct Look
    {
        int blurRadius = 8;
        QPoint offset{0, 2};
        QColor color{0, 0, 0, 8};
        int cornerRadius = 12;
    };

    // Owned by the card; painted while the card is shown.
    static CardShadow *attach(QWidget *card, const Look &look);

    // The parent's area the shadow covers, for a card at cardRect.
    QRect shadowRect(const QRect &cardRect) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CardShadow(QWidget *card, const Look &look);
    void follow(QWidget *parent);
    void paintUnder(QWidget *parent);

    QPointer<QWidget> m_card;
    QPointer<QWidget> m_parent;
    Look m_look;
    QRect m_placed; // the card's geometry last drawn under
};
