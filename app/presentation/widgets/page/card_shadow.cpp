/*
 * Draws a shadow beneath a card during its parent's paint event, using event filters on both
 * widgets. Changes to the card mark its old and new shadow areas for repainting. The parent's
 * paint event then reaches the filter before the parent itself, so the shadow lies under what the
 * parent and the card draw. The blurred image comes from a cache and is stretched to the card's
 * size in pieces.
 */
#include "presentation/widgets/page/card_shadow.h"

#include <QCache>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <vector>

namespace {
// One pass of a box blur along rows (or columns) of a premultiplied image.
void boxBlur(QImage &image, int radius, bool rows)
{
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    const int window = 2 * radius + 1;
    // A copy of the line, because the image is overwritten while later averages still need the old
    // pixels.
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = rows ? image.pixel(i, l) : image.pixel(l, i);
        int sum[4] = {0, 0, 0, 0};
        // Pixels beyond the ends count as transparent, so the blur fades out there.
        const auto at = [&](int i) { return i < 0 || i >= length ? QRgb(0) : line[size_t(i)]; };
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = at(i);
            sum[0] += qAlpha(p);
            sum[1] += qRed(p);
            sum[2] += qGreen(p);
            sum[3] += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            const QRgb blurred = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            if (rows)
                image.setPixel(i, l, blurred);
            else
                image.setPixel(l, i, blurred);
            // The sums slide along instead of being added up anew, so the cost per pixel does not
            // grow with the radius. With a radius of 2, going from pixel 4 to 5 adds pixel 7 and
            // drops pixel 2.
            const QRgb in = at(i + radius + 1);
            const QRgb out = at(i - radius);
            sum[0] += qAlpha(in) - qAlpha(out);
            sum[1] += qRed(in) - qRed(out);
            sum[2] += qGreen(in) - qGreen(out);
            sum[3] += qBlue(in) - qBlue(out);
        }
    }
}

// The smallest card of the look, blurred: its corners are the shadow's
// corners, its middle row and column stretch along the card's sides.
QPixmap shadowPieces(const CardShadow::Look &look)
{
    static QCache<QString, QPixmap> made(16);
    // The offset is left out of the key because it only moves the shadow and does not change the
    // image.
    const QString key = QStringLiteral("%1/%2/%3").arg(look.blurRadius).arg(look.cornerRadius).arg(look.color.rgba());
    if (QPixmap *known = made.object(key))
        return *known;
    const int blur = std::max(0, look.blurRadius);
    // Corner 12 and blur 8 give 2 * 20 + 1 = 41 pixels: 20 fixed at each end and one in the middle
    // to stretch.
    const int side = 2 * (look.cornerRadius + blur) + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before boxBlur() changes the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(look.color);
        const int card = 2 * look.cornerRadius + 1;
        p.drawRoundedRect(QRectF(blur, blur, card, card), look.cornerRadius, look.cornerRadius);
    }
    // Three box passes come close to a Gaussian spread over the blur radius.
    const int pass = std::max(1, blur / 3);
    if (blur > 0) {
        for (int i = 0; i < 3; ++i) {
            boxBlur(image, pass, true);
            boxBlur(image, pass, false);
        }
    }
    auto *pixmap = new QPixmap(QPixmap::fromImage(image));
    // The cache takes ownership and drops old entries beyond 16, so callers get a QPixmap by value
    // rather than the pointer.
    made.insert(key, pixmap);
    return *pixmap;
}
} // namespace

CardShadow *CardShadow::attach(QWidget *card, const Look &look)
{
    return new CardShadow(card, look);
}

CardShadow::CardShadow(QWidget *card, const Look &look)
    : QObject(card)
    , m_card(card)
    , m_look(look)
    , m_placed(card->geometry())
{
    card->installEventFilter(this);
    follow(card->parentWidget());
}

QRect CardShadow::shadowRect(const QRect &cardRect) const
{
    const int blur = std::max(0, m_look.blurRadius);
    return cardRect.translated(m_look.offset).adjusted(-blur, -blur, blur, blur);
}

void CardShadow::follow(QWidget *parent)
{
    // Calling again with the same parent changes nothing; a null parent just ends the watching.
    if (m_parent == parent)
        return;
    if (m_parent)
        m_parent->removeEventFilter(this);
    m_parent = parent;
    if (m_parent)
        m_parent->installEventFilter(this);
}

bool CardShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent && event->type() == QEvent::Paint) {
        paintUnder(m_parent);
    } else if (watched == m_card) {
        switch (event->type()) {
        case QEvent::ParentChange:
            follow(m_card->parentWidget());
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The shadow reaches past the card: its old and new places are drawn again.
            if (m_parent) {
                const QRect now = m_card->geometry();
                m_parent->update(shadowRect(m_placed).united(shadowRect(now)));
                m_placed = now;
            }
            break;
        default:
            break;
        }
    }
    // The event goes on to its widget, so the parent still does its own painting after the shadow.
    return QObject::eventFilter(watched, event);
}

void CardShadow::paintUnder(QWidget *parent)
{
    if (!m_card || m_card->isHidden() || m_card->width() <= 0 || m_card->height() <= 0)
        return;
    const QPixmap pieces = shadowPieces(m_look);
    // Must match the fixed border built in shadowPieces(), or the corners would be cut or
    // stretched.
    const int edge = std::max(0, m_look.blurRadius) + m_look.cornerRadius;
    // Records where the shadow is drawn, so the next move or resize also repaints this area.
    m_placed = m_card->geometry();
    QPainter painter(parent);
    qDrawBorderPixmap(&painter, shadowRect(m_card->geometry()), QMargins(edge, edge, edge, edge), pieces);
}
