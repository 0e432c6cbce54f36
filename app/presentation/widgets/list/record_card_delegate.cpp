/*
 * Draws the rows of a register as cards, group headers or compact rows, and works out what lies
 * under the mouse, since a drawn button is no widget. For cards and headers layoutCard is the one
 * source of geometry: heightOf takes the row's height from it, paint draws by it, and buttonRect
 * and cutTextAt build it again for a press or a tool tip. Rectangles are reckoned left to right
 * and mirrored at the end by QStyle::visualRect. Heights are cached by shape, frames are
 * remembered by row so that their changes fade, and both caches change inside const calls.
 */
#include "presentation/widgets/list/record_card_delegate.h"

#include "presentation/theme/app_colors.h"
#include "presentation/theme/focus_ring_style.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/server_text.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>
#include <QVariantAnimation>

namespace {
// Pixels of the card look: kOuterX and kOuterY lie between the row's edge and the card, kPad
// between the card's edge and its content.
constexpr int kOuterX = 12;
constexpr int kOuterY = 5;
constexpr int kPad = 12;
constexpr int kGap = 4;
constexpr int kChipHeight = 22;
constexpr int kButtonHeight = 30;
constexpr int kIcon = 16;
constexpr int kCardTitleDot = 10;

QFont cardFont(const QFont &base, int px, QFont::Weight weight)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

struct CardFonts
{
    explicit CardFonts(const QFont &base)
        : title(cardFont(base, 14, QFont::Bold))
        , sub(cardFont(base, 12, QFont::Normal))
        , line(cardFont(base, 13, QFont::Normal))
        , small(cardFont(base, 12, QFont::DemiBold))
    {
    }
    QFont title, sub, line, small;
};

// The logical (left-to-right) rectangles of a card's parts; painting and hit
// tests mirror them with the row's direction.
struct CardLayout
{
    // Tops and rectangles are in the coordinates of the rect passed to layoutCard. The height
    // field is the full row with the outer margins, where card.height() leaves them out; for a
    // header the card is the rect itself.
    QRect card;
    int titleTop = 0, titleHeight = 0;
    int subTop = 0, subHeight = 0;
    int chipsTop = 0;
    QList<QRect> chips;
    QList<int> lineTops;
    int lineHeight = 0;
    QList<QRect> buttons;
    int height = 0;
};

int chipWidth(const RecordCardChip &chip, const QFontMetrics &fm)
{
    // The 20 covers the insets paint takes, 8 before and 6 after the text, and 6 to spare. A 50
    // pixel text with a flag gives 50 + 20 + 20 = 90, and paint then has 90 - 14 - 20 = 56 for it.
    int w = fm.horizontalAdvance(lineText(chip.text)) + 20;
    if (!chip.image.isNull() || !chip.icon.isEmpty())
        w += kIcon + 4;
    return w;
}

int buttonWidth(const RecordCardButton &button, const QFontMetrics &fm)
{
    // paint insets the content by 10 on each side, so 10 of the 30 are spare. An icon alone needs
    // no gap to a text: 30 + 16 = 46.
    int w = fm.horizontalAdvance(button.text) + 30;
    if (!button.icon.isEmpty())
        w += kIcon + (button.text.isEmpty() ? 0 : 6);
    return w;
}

// Walks down the card with y and adds each part that has content, so an empty one takes no room.
// The resulting height does not depend on the rect's width or height, which lets heightOf measure
// on a made-up one. With a title 17 high and nothing else, y ends at 5 + 12 + 17 + 12 = 46 below
// the top: the card is 41 high and the row 51.
CardLayout layoutCard(const RecordCard &card, const QRect &rect, const CardFonts &fonts)
{
    CardLayout l;
    const QFontMetrics tm(fonts.title), sm(fonts.sub), lm(fonts.line), cm(fonts.small);
    if (card.kind == RecordCard::Kind::header) {
        l.card = rect;
        l.titleTop = rect.top() + 10;
        l.titleHeight = tm.height();
        int y = l.titleTop + l.titleHeight;
        if (!card.subtitle.isEmpty()) {
            l.subTop = y + 2;
            l.subHeight = sm.height();
            y = l.subTop + l.subHeight;
        }
        l.height = y - rect.top() + 10;
        return l;
    }
    const int left = rect.left() + kOuterX + kPad;
    // QRect::right() is the last pixel inside, not the one after it, hence the + 1 wherever a
    // width comes from two edges: a row 400 wide gives left 24, right 375 and a width of 352.
    const int right = rect.right() - kOuterX - kPad;
    int y = rect.top() + kOuterY + kPad;
    l.titleTop = y;
    l.titleHeight = tm.height();
    y += l.titleHeight;
    // The amount's label stands under it, on the subtitle's line.
    if (!card.subtitle.isEmpty() || !card.amountLabel.isEmpty()) {
        l.subTop = y + 2;
        l.subHeight = sm.height();
        y = l.subTop + l.subHeight;
    }
    if (!card.chips.isEmpty()) {
        y += 8;
        l.chipsTop = y;
        int x = left;
        for (const RecordCardChip &chip : card.chips) {
            // Chips do not wrap: one that reaches the end is cut, and those after it get width 0,
            // which paint skips. With left 24 and right 375, chips of 200, 200 and 80 become 200,
            // 146 and 0.
            const int w = qMin(chipWidth(chip, cm), qMax(0, right - x + 1));
            l.chips << QRect(x, y, w, kChipHeight);
            x += w + 6;
        }
        y += kChipHeight;
    }
    if (!card.lines.isEmpty()) {
        y += 6;
        l.lineHeight = lm.height() + kGap;
        for (int i = 0; i < card.lines.size(); ++i) {
            l.lineTops << y;
            y += l.lineHeight;
        }
    }
    if (!card.buttons.isEmpty()) {
        y += 8;
        int x = left;
        for (const RecordCardButton &button : card.buttons) {
            const int w = buttonWidth(button, cm);
            l.buttons << QRect(x, y, w, kButtonHeight);
            x += w + 8;
        }
        y += kButtonHeight;
    }
    y += kPad;
    l.card = QRect(rect.left() + kOuterX, rect.top() + kOuterY, rect.width() - 2 * kOuterX, y - rect.top() - kOuterY);
    l.height = y - rect.top() + kOuterY;
    return l;
}

// Every text a card or row shows: one line of it at most, with no direction
// control that reaches past it; numbers and codes read left to right, and
// Latin text in a right-to-left card keeps its order (its full stop stays at
// its end), as in the table look.
QString readable(const QString &text, bool leftToRight, Qt::LayoutDirection dir)
{
    const QString shown = figureInLocaleDigits(lineText(text));
    return leftToRight ? ltrIsolate(shown) : isolateLatin(shown, dir);
}

// logical is a slot within the row r, reckoned left to right; it is mirrored here, so a caller
// must not mirror it first. The text is cut to the slot before readable sets its direction. atEnd
// puts it against the far edge: right in a left-to-right card, left in a right-to-left one.
void drawText(QPainter *p, const QRect &r, const QRect &logical, Qt::LayoutDirection dir, const QFont &font,
              const QColor &color, const QString &text, bool leftToRight, bool atEnd = false)
{
    const QRect slot = QStyle::visualRect(dir, r, logical);
    const bool rightAligned = (dir == Qt::RightToLeft) != atEnd;
    const QFont face = faceForText(font, text);
    p->setFont(face);
    p->setPen(color);
    const QString shown =
        QFontMetrics(face).elidedText(figureInLocaleDigits(lineText(text)), Qt::ElideRight, slot.width());
    // AlignAbsolute, since rightAligned already allows for the direction and Qt would otherwise
    // swap the sides again by the painter's layout direction.
    p->drawText(slot, Qt::AlignVCenter | Qt::AlignAbsolute | (rightAligned ? Qt::AlignRight : Qt::AlignLeft),
                readable(shown, leftToRight, dir));
}
} // namespace

RecordCardDelegate::RecordCardDelegate(RecordCardsModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
    // Rows that come or go are other cards: their frames start where they stand.
    const auto forget = [this] {
        for (const FrameFade &frame : std::as_const(m_frames)) {
            if (frame.fade)
                frame.fade->deleteLater();
        }
        m_frames.clear();
    };
    // m_frames is keyed by row number, which these signals upset: after an insert at the top, the
    // frame kept for row 3 would belong to the card now at row 4.
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
}

// Called at each paint of a card, and the painting itself moves the fade on: the animation only
// runs a number from 0 to 1 and asks for repaints, and the pen is mixed here from that number. A
// row seen for the first time gets its target at once, so a list does not fade in when it opens.
QPen RecordCardDelegate::frameFor(int row, const QPen &target, QWidget *view) const
{
    auto found = m_frames.find(row);
    if (found == m_frames.end()) {
        m_frames.insert(row, FrameFade{target, target, nullptr, target});
        return target;
    }
    FrameFade &frame = *found;
    // The target is compared, not the shown pen, because the shown one differs from it during a
    // fade and would start a new fade at each repaint.
    if (frame.target != target) {
        // From what is on screen now, even halfway through another change.
        frame.from = frame.shown;
        frame.target = target;
        if (frame.fade)
            frame.fade->deleteLater();
        auto *fade = new QVariantAnimation(const_cast<RecordCardDelegate *>(this));
        fade->setDuration(frameFadeMs);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        const QPointer<QWidget> repaint(view);
        connect(fade, &QVariantAnimation::valueChanged, this, [repaint] {
            if (repaint)
                repaint->update();
        });
        connect(fade, &QVariantAnimation::finished, fade, &QObject::deleteLater);
        frame.fade = fade;
        fade->start();
    }
    if (!frame.fade || frame.fade->state() != QAbstractAnimation::Running) {
        frame.shown = frame.target;
        return frame.shown;
    }
    // From the grey frame 1 wide to the selection's 2, a quarter of the way gives a width of 1 +
    // (2 - 1) * 0.25 = 1.25, and each colour channel moves likewise.
    const double t = frame.fade->currentValue().toDouble();
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    const QColor a = frame.from.color();
    const QColor b = frame.target.color();
    QPen pen = frame.target;
    pen.setColor(QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                                  float(mix(a.blueF(), b.blueF())), float(mix(a.alphaF(), b.alphaF()))));
    pen.setWidthF(mix(frame.from.widthF(), frame.target.widthF()));
    frame.shown = pen;
    return pen;
}

QPen RecordCardDelegate::shownFrame(int row) const
{
    return m_frames.value(row).shown;
}

bool RecordCardDelegate::isFrameFading(int row) const
{
    const auto found = m_frames.constFind(row);
    return found != m_frames.constEnd() && found->fade && found->fade->state() == QAbstractAnimation::Running;
}

QColor RecordCardDelegate::toneColor(CardTone tone)
{
    // No default label, so that a compiler can warn of a tone added to CardTone and left out here;
    // neutral leaves the switch for the dark text below.
    switch (tone) {
    case CardTone::positive:
        return AppColors::color(AppColors::green);
    case CardTone::negative:
        return AppColors::color(AppColors::red);
    case CardTone::warning:
        return AppColors::color(AppColors::orange);
    case CardTone::info:
        return AppColors::color(AppColors::primaryBlue);
    case CardTone::muted:
        return AppColors::color(AppColors::mutedGrey);
    case CardTone::neutral:
        break;
    }
    return AppColors::color(AppColors::darkText);
}

// An invalid colour means no tint and goes back unchanged. The six tones are gathered once, at the
// first valid colour, because texts in each of them may stand on the tint.
QColor RecordCardDelegate::readableBackground(const QColor &background)
{
    if (!background.isValid())
        return background;
    static const QList<QColor> tones{toneColor(CardTone::positive), toneColor(CardTone::negative),
                                     toneColor(CardTone::warning),  toneColor(CardTone::info),
                                     toneColor(CardTone::muted),    toneColor(CardTone::neutral)};
    return ThemeContrast::readableGround(background, tones);
}

// No part of a card wraps, so its height does not follow the width and 200 is only a nominal
// figure.
QSize RecordCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_look == Look::row)
        return rowSizeHint(m_model->card(index.row()), option);
    return {200, cardHeight(index.row(), option.font)};
}

// Lets a view lay out a long list without reading every card. A row whose card is not at hand
// takes the height first measured for its kind, card or header; where there is no such height yet,
// or the font changed, the card is read. Of 1000 unread plain cards one is measured and 999 are
// guessed, and paint reports a wrong guess once the card is drawn.
int RecordCardDelegate::cardHeight(int row, const QFont &font) const
{
    if (!m_model->hasCard(row)) {
        const bool header = m_model->shapeOf(row) == RecordCardsModel::Shape::groupHeader;
        if (m_guess[header] > 0 && font == m_heightFont)
            return m_guess[header];
    }
    return heightOf(m_model->card(row), font);
}

int RecordCardDelegate::heightOf(const RecordCard &card, const QFont &font) const
{
    // The cached heights hold for one font only; the guesses go with them, as they come from the
    // same measurements.
    if (font != m_heightFont) {
        m_heightFont = font;
        m_heights.clear();
        m_guess[0] = m_guess[1] = 0;
    }
    const bool header = card.kind == RecordCard::Kind::header;
    // Chips and buttons sit in one row each, so these decide the height.
    const bool subLine = !card.subtitle.isEmpty() || (!header && !card.amountLabel.isEmpty());
    // Whatever changes the height must be part of this key, or two cards of different heights
    // would share one entry. A card with a subtitle, chips, no buttons and 3 lines gives 2 + 4 + 3
    // * 16 = 54. The line count is capped to 16 bits, so the shift by 4 stays within the 32.
    const quint32 shape = quint32(header) | quint32(subLine) << 1
        | quint32(!card.chips.isEmpty()) << 2 | quint32(!card.buttons.isEmpty()) << 3
        | quint32(qMin<qsizetype>(card.lines.size(), 0xffff)) << 4;
    auto it = m_heights.constFind(shape);
    if (it == m_heights.constEnd())
        it = m_heights.insert(shape, layoutCard(card, QRect(0, 0, 400, 0), CardFonts(font)).height);
    if (m_guess[header] == 0)
        m_guess[header] = *it;
    return *it;
}

// Lays the whole card out again to find one button, so rect and font must be those the card is
// painted with. The result is mirrored already and can be tested against a mouse position. An
// unknown id gives an empty rectangle, which contains no point; of two buttons with one id the
// first is found.
QRect RecordCardDelegate::buttonRect(const RecordCard &card, const QString &id, const QRect &rect,
                                     Qt::LayoutDirection direction, const QFont &font)
{
    const CardLayout l = layoutCard(card, rect, CardFonts(font));
    for (int i = 0; i < card.buttons.size() && i < l.buttons.size(); ++i) {
        if (card.buttons.at(i).id == id)
            return QStyle::visualRect(direction, rect, l.buttons.at(i));
    }
    return {};
}

// Paints from back to front: fill, frame, then the title line, subtitle, chips, lines and buttons.
// Headers branch off early and share only the layout and drawText. On the title and subtitle lines
// the part at the end is placed first, and the text at the start gets what remains.
void RecordCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const RecordCard &card = m_model->card(index.row());
    if (m_look == Look::row) {
        paintRow(painter, card, option);
        return;
    }
    const Qt::LayoutDirection dir = option.direction;
    const QRect r = option.rect;
    const CardFonts fonts(option.font);
    const CardLayout l = layoutCard(card, r, fonts);
    const bool hover = card.tappable && (option.state & QStyle::State_MouseOver);
    const bool focused = option.state & QStyle::State_HasFocus;
    // Laid out at a guessed height before it was read: the view lays out again.
    if (heightOf(card, option.font) != r.height())
        emit const_cast<RecordCardDelegate *>(this)->sizeHintChanged(index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (card.kind == RecordCard::Kind::header) {
        painter->fillRect(r, AppColors::color(hover ? AppColors::paleBlue : AppColors::pageBackground));
        int start = r.left() + kOuterX;
        int end = r.right() - kOuterX;
        if (card.tappable) {
            const QRect slot(start, l.titleTop, kIcon + 4, l.titleHeight);
            const QString glyph = card.collapsed ? QStringLiteral("chevron_right") : QStringLiteral("expand_more");
            AppIcons::icon(glyph, AppColors::slate700, dir)
                .paint(painter, QStyle::alignedRect(dir, Qt::AlignCenter, QSize(kIcon + 2, kIcon + 2),
                                                    QStyle::visualRect(dir, r, slot)));
            start += kIcon + 8;
        }
        if (!card.amount.isEmpty()) {
            const int w = QFontMetrics(fonts.title).horizontalAdvance(lineText(card.amount)) + 8;
            drawText(painter, r, QRect(end - w + 1, l.titleTop, w, l.titleHeight), dir, fonts.title,
                     toneColor(card.amountTone), card.amount, true, true);
            end -= w + 8;
        }
        drawText(painter, r, QRect(start, l.titleTop, qMax(0, end - start), l.titleHeight), dir, fonts.title,
                 AppColors::color(AppColors::darkText), card.title, card.titleLeftToRight);
        if (!card.subtitle.isEmpty())
            drawText(painter, r, QRect(start, l.subTop, r.right() - kOuterX - start, l.subHeight), dir, fonts.sub,
                     AppColors::color(AppColors::mutedGrey), card.subtitle, false);
        if (focused)
            FocusRingStyle::drawRing(painter, r);
        painter->restore();
        return;
    }

    // The card itself.
    const QRect cardRect = QStyle::visualRect(dir, r, l.card);
    QPainterPath path;
    // Half a pixel in, so that a frame 1 wide covers whole pixels instead of blurring over two.
    path.addRoundedRect(QRectF(cardRect).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // A card's own colour wins over the hover tint, so the fill of a marked card does not change
    // under the mouse.
    painter->fillPath(path, card.background.isValid() ? readableBackground(card.background)
                              : hover                     ? AppColors::withOpacity(AppColors::lightBlue, 0.05)
                                                          : QColor(Qt::white));
    // One frame at a time, the strongest reason first: a frame tone hides the selection, and the
    // selection hides the focus.
    QPen frame(AppColors::color(AppColors::paleGrey), 1);
    if (card.frameTone)
        frame = QPen(toneColor(*card.frameTone), 2);
    else if (card.selected)
        frame = QPen(AppColors::color(AppColors::primaryBlue), 2);
    else if (focused)
        frame = QPen(AppColors::color(AppColors::lightBlue), 1.5);
    // The cells are drawn on the view's viewport, so the fade must repaint that; update() on the
    // view itself would not redraw them.
    QWidget *view = option.widget ? const_cast<QWidget *>(option.widget) : nullptr;
    if (auto *items = qobject_cast<QAbstractItemView *>(view))
        view = items->viewport();
    painter->setPen(frameFor(index.row(), frame, view));
    painter->drawPath(path);

    const int left = l.card.left() + kPad;
    const int right = l.card.right() - kPad;
    const int width = right - left + 1;

    // Title, with the amount at its end.
    int titleEnd = right;
    if (!card.amount.isEmpty()) {
        // An amount takes at most three quarters of the line, so some of the title stays visible.
        // In a width of 352 that is 264; with the gap of 8 the title keeps 80.
        const int w = qMin(QFontMetrics(fonts.title).horizontalAdvance(lineText(card.amount)) + 8, width / 2 + width / 4);
        drawText(painter, r, QRect(right - w + 1, l.titleTop, w, l.titleHeight), dir, fonts.title,
                 toneColor(card.amountTone), card.amount, true, true);
        titleEnd -= w + 8;
    }
    int titleStart = left;
    if (card.titleDot) {
        const QRect dotLogical(left, l.titleTop + (l.titleHeight - kCardTitleDot) / 2, kCardTitleDot, kCardTitleDot);
        painter->setPen(Qt::NoPen);
        painter->setBrush(toneColor(*card.titleDot));
        painter->drawEllipse(QStyle::visualRect(dir, r, dotLogical));
        painter->setBrush(Qt::NoBrush);
        titleStart += kCardTitleDot + 8;
    }
    drawText(painter, r, QRect(titleStart, l.titleTop, qMax(0, titleEnd - titleStart + 1), l.titleHeight), dir,
             fonts.title, AppColors::color(AppColors::darkText), card.title, card.titleLeftToRight);
    int subEnd = right;
    if (!card.amountLabel.isEmpty()) {
        const int w = qMin(QFontMetrics(fonts.sub).horizontalAdvance(card.amountLabel) + 8, width / 2);
        drawText(painter, r, QRect(right - w + 1, l.subTop, w, l.subHeight), dir, fonts.sub,
                 AppColors::color(AppColors::mutedGrey), card.amountLabel, false, true);
        subEnd -= w + 8;
    }
    if (!card.subtitle.isEmpty())
        drawText(painter, r, QRect(left, l.subTop, qMax(0, subEnd - left + 1), l.subHeight), dir, fonts.sub,
                 AppColors::color(AppColors::mutedGrey), card.subtitle, false);

    // Chips.
    for (int i = 0; i < card.chips.size() && i < l.chips.size(); ++i) {
        const RecordCardChip &chip = card.chips.at(i);
        const QRect logical = l.chips.at(i);
        if (logical.width() <= 0)
            continue;
        const QRect box = QStyle::visualRect(dir, r, logical);
        const QColor tone = toneColor(chip.tone);
        QColor fill = tone;
        fill.setAlphaF(float(ThemeContrast::kStatusChipFill));
        QPainterPath pill;
        pill.addRoundedRect(QRectF(box), kChipHeight / 2.0, kChipHeight / 2.0);
        painter->fillPath(pill, fill);
        QRect text = logical.adjusted(8, 0, -6, 0);
        if (!chip.image.isNull() || !chip.icon.isEmpty()) {
            const QRect iconLogical(text.left(), logical.top() + (kChipHeight - kIcon) / 2, kIcon, kIcon);
            const QRect icon = QStyle::visualRect(dir, r, iconLogical);
            if (!chip.image.isNull())
                painter->drawImage(icon, chip.image);
            else
                AppIcons::icon(chip.icon, tone, dir).paint(painter, icon);
            text.setLeft(text.left() + kIcon + 4);
        }
        drawText(painter, r, text, dir, fonts.small, tone, chip.text, chip.leftToRight);
    }

    // "label  value" lines.
    const QFontMetrics lm(fonts.line);
    for (int i = 0; i < card.lines.size() && i < l.lineTops.size(); ++i) {
        const RecordCardLine &line = card.lines.at(i);
        const int top = l.lineTops.at(i);
        // A label gets at most half the width and the value the rest, set against the end edge. A
        // label 60 wide in 352 takes 64, and after the gap of 12 the value has 276. Without a
        // label the value begins at the start edge and has the full width.
        const int labelWidth = line.label.isEmpty() ? 0 : qMin(lm.horizontalAdvance(lineText(line.label)) + 4, width / 2);
        if (labelWidth > 0)
            drawText(painter, r, QRect(left, top, labelWidth, l.lineHeight), dir, fonts.line,
                     AppColors::color(AppColors::mutedGrey), line.label, false);
        const int valueLeft = left + labelWidth + (labelWidth > 0 ? 12 : 0);
        drawText(painter, r, QRect(valueLeft, top, qMax(0, right - valueLeft + 1), l.lineHeight), dir, fonts.line,
                 toneColor(line.tone), line.value, line.leftToRight, labelWidth > 0);
    }

    // Buttons.
    for (int i = 0; i < card.buttons.size() && i < l.buttons.size(); ++i) {
        const RecordCardButton &button = card.buttons.at(i);
        const QRect box = QStyle::visualRect(dir, r, l.buttons.at(i));
        QColor tone = toneColor(button.tone);
        // tone colours the outline, the icon and the text, so this one line dims the whole button.
        if (!button.enabled)
            tone.setAlphaF(0.4f);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->setPen(QPen(tone, 1));
        painter->drawPath(outline);
        QRect content = l.buttons.at(i).adjusted(10, 0, -10, 0);
        if (!button.icon.isEmpty()) {
            const QRect iconLogical(content.left(), content.top() + (kButtonHeight - kIcon) / 2, kIcon, kIcon);
            AppIcons::icon(button.icon, tone, dir).paint(painter, QStyle::visualRect(dir, r, iconLogical));
            content.setLeft(content.left() + kIcon + 6);
        }
        if (!button.text.isEmpty()) {
            painter->setFont(fonts.small);
            painter->setPen(tone);
            painter->drawText(QStyle::visualRect(dir, r, content), Qt::AlignCenter, button.text);
        }
    }
    painter->restore();
}

bool RecordCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.isValid()) {
        // A copy, not a reference: a receiver of the signals may change the model, and button.id
        // must outlive that call.
        const RecordCard card = m_model->card(index.row());
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (m_look == Look::row) {
            if (card.endIcon == RecordCard::EndIcon::remove && card.endIconEnabled
                && endIconRect(option.rect, option.direction).contains(at)) {
                // Set before the signal, so that takeButtonPress already answers true while the
                // receivers run. A remove icon that is not enabled does not get here and leaves
                // the release to the row.
                m_buttonPressed = true;
                emit endIconTriggered(index.row());
                return true;
            }
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        for (const RecordCardButton &button : card.buttons) {
            if (buttonRect(card, button.id, option.rect, option.direction, option.font).contains(at)) {
                // A press on a dimmed button is still not a tap on the card.
                m_buttonPressed = true;
                if (button.enabled)
                    emit buttonTriggered(index.row(), button.id);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// The first answer wins: a button's own tip, then the whole of a cut text, then the note of a
// marked amount. Where none applies, a tip left from another part is hidden.
bool RecordCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        const RecordCard card = m_model->card(index.row());
        for (const RecordCardButton &button : card.buttons) {
            if (!button.tooltip.isEmpty()
                && buttonRect(card, button.id, option.rect, option.direction, option.font).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), plainToolTip(button.tooltip), view);
                return true;
            }
        }
        // A part cut to its space shows its whole text.
        if (const QString whole = cutTextAt(card, option.rect, option.direction, option.font, event->pos());
            !whole.isEmpty()) {
            QToolTip::showText(event->globalPos(), plainToolTip(whole), view);
            return true;
        }
        // Elsewhere on the card, a marked amount says what its mark means.
        if (card.kind == RecordCard::Kind::card && !card.amountNote.isEmpty()) {
            const QString figure = figureInLocaleDigits(lineText(card.amount));
            QToolTip::showText(event->globalPos(), plainToolTip(figure + u'\n' + card.amountNote), view);
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Finds the slot under the point and returns its whole text when it does not fit, else an empty
// string. The rooms of the title, the chips and the lines repeat the arithmetic of paint, so a
// change of a gap or a share there must be made here too.
QString RecordCardDelegate::cutTextAt(const RecordCard &card, const QRect &rect, Qt::LayoutDirection direction,
                                      const QFont &font, const QPoint &at)
{
    if (card.kind != RecordCard::Kind::card)
        return {};
    const CardFonts fonts(font);
    const CardLayout l = layoutCard(card, rect, fonts);
    const int left = l.card.left() + kPad;
    const int right = l.card.right() - kPad;
    const int width = right - left + 1;
    // The text of a slot when it does not fit the slot's width.
    const auto cut = [](const QString &text, const QFont &slotFont, int slotWidth) {
        return QFontMetrics(slotFont).horizontalAdvance(lineText(text)) > slotWidth ? withoutDirectionControls(text)
                                                                                    : QString();
    };
    const auto under = [&](const QRect &logical) { return QStyle::visualRect(direction, rect, logical).contains(at); };
    if (under(QRect(left, l.titleTop, width, l.titleHeight))) {
        // The same room as in paint: a width of 352 with a dot and an amount capped at 264 leaves
        // 352 - 18 - 272 = 62.
        int room = width - (card.titleDot ? kCardTitleDot + 8 : 0);
        if (!card.amount.isEmpty())
            room -= qMin(QFontMetrics(fonts.title).horizontalAdvance(lineText(card.amount)) + 8, width / 2 + width / 4) + 8;
        return cut(card.title, fonts.title, room);
    }
    if (!card.subtitle.isEmpty() && under(QRect(left, l.subTop, width, l.subHeight)))
        return cut(card.subtitle, fonts.sub, width);
    for (int i = 0; i < card.chips.size() && i < l.chips.size(); ++i) {
        if (under(l.chips.at(i))) {
            const RecordCardChip &chip = card.chips.at(i);
            // A chip cut to 146 with an icon has 146 - 14 - 20 = 112 left for its text.
            const int icon = chip.image.isNull() && chip.icon.isEmpty() ? 0 : kIcon + 4;
            return cut(chip.text, fonts.small, l.chips.at(i).width() - 14 - icon);
        }
    }
    const QFontMetrics lm(fonts.line);
    for (int i = 0; i < card.lines.size() && i < l.lineTops.size(); ++i) {
        if (!under(QRect(left, l.lineTops.at(i), width, l.lineHeight)))
            continue;
        const RecordCardLine &line = card.lines.at(i);
        const int labelWidth = line.label.isEmpty() ? 0 : qMin(lm.horizontalAdvance(lineText(line.label)) + 4, width / 2);
        const int valueLeft = left + labelWidth + (labelWidth > 0 ? 12 : 0);
        if (labelWidth > 0 && under(QRect(left, l.lineTops.at(i), labelWidth, l.lineHeight)))
            return cut(line.label, fonts.line, labelWidth);
        return cut(line.value, fonts.line, right - valueLeft + 1);
    }
    return {};
}

// True once after a release on a card's button or the remove icon, then false until the next, so a
// click handler can tell that press from a tap on the card. The flag stays set until it is asked
// for.
bool RecordCardDelegate::takeButtonPress()
{
    return std::exchange(m_buttonPressed, false);
}

// The row look.

namespace {
constexpr int kRowInset = 8;
constexpr int kRowIconSlot = 36;
constexpr int kRowLineGap = 2;
} // namespace

// Serves both the painting and the press, so the two agree. In a left-to-right row 400 wide the
// slot covers 356 to 391 and leaves 8 at the end; it is as tall as the row, so the press area is
// larger than the icon.
QRect RecordCardDelegate::endIconRect(const QRect &rect, Qt::LayoutDirection direction)
{
    const QRect logical(rect.right() - kRowIconSlot - kRowInset + 1, rect.top(), kRowIconSlot, rect.height());
    return QStyle::visualRect(direction, rect, logical);
}

// 12 free pixels stand above and below the text. A title 17 high with a subtitle of 14 makes 17 +
// 24 + 14 + 2 = 57.
QSize RecordCardDelegate::rowSizeHint(const RecordCard &card, const QStyleOptionViewItem &option) const
{
    const QFontMetrics title(cardFont(option.font, 14, QFont::DemiBold));
    const QFontMetrics sub(cardFont(option.font, 12, QFont::Normal));
    int height = title.height() + 2 * 12;
    if (!card.subtitle.isEmpty())
        height += sub.height() + kRowLineGap;
    return {200, height};
}

// Slots are taken from both ends inward: the leading icon from the start, then the end icon and
// the amount from the end. The title and subtitle are drawn last, in what is left between.
void RecordCardDelegate::paintRow(QPainter *painter, const RecordCard &card, const QStyleOptionViewItem &option) const
{
    const Qt::LayoutDirection dir = option.direction;
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, Qt::white);
    if (card.tappable && (option.state & QStyle::State_MouseOver))
        painter->fillRect(r, AppColors::withOpacity(AppColors::lightBlue, 0.06));
    // The row the keyboard is on (Enter takes it).
    if (option.state & QStyle::State_HasFocus) {
        painter->fillRect(r, AppColors::withOpacity(AppColors::lightBlue, 0.12));
        FocusRingStyle::drawRing(painter, r);
    }

    // Logical slots from the start edge to the end edge.
    int start = r.left() + kRowInset;
    int end = r.right() - kRowInset;
    if (!card.leadingIcon.isEmpty()) {
        const QRect slot(start, r.top(), kRowIconSlot - 8, r.height());
        const QRect icon = QStyle::alignedRect(dir, Qt::AlignCenter, QSize(22, 22), QStyle::visualRect(dir, r, slot));
        AppIcons::icon(card.leadingIcon, AppColors::slate700).paint(painter, icon);
        start += kRowIconSlot;
    }
    if (card.endIcon != RecordCard::EndIcon::none) {
        // endIconRect has mirrored this slot already, so it must not go through visualRect again.
        const QRect slot = endIconRect(r, dir);
        const bool remove = card.endIcon == RecordCard::EndIcon::remove;
        QColor color = remove ? AppColors::color(AppColors::red) : AppColors::color(AppColors::mutedGrey);
        if (remove && !card.endIconEnabled)
            color.setAlphaF(0.35f);
        // Forward: the chevron points to the end of the row's reading direction.
        const QIcon glyph = remove ? AppIcons::icon(QStringLiteral("close"), color)
                                   : AppIcons::icon(QStringLiteral("chevron_right"), color, dir);
        glyph.paint(painter, QStyle::alignedRect(dir, Qt::AlignCenter, QSize(remove ? 18 : 22, remove ? 18 : 22), slot));
        end -= kRowIconSlot + 4;
    }
    if (!card.amount.isEmpty()) {
        const QFont f = cardFont(option.font, 13, card.amountBold ? QFont::Bold : QFont::Normal);
        // Unlike on a card, the amount is not capped: it keeps its full width and the texts give
        // way, down to a width of 0.
        const int w = QFontMetrics(f).horizontalAdvance(lineText(card.amount)) + 4;
        const QRect slot(end - w + 1, r.top(), w, r.height());
        painter->setFont(f);
        painter->setPen(card.amountColor.isValid() ? card.amountColor : AppColors::color(AppColors::darkText));
        painter->drawText(QStyle::visualRect(dir, r, slot), Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft,
                          ltrIsolate(lineText(card.amount)));
        end -= w + kRowInset;
    }

    const QFont titleFont = cardFont(option.font, 14, card.titleBold ? QFont::Bold : QFont::DemiBold);
    const QFont subFont = cardFont(option.font, 12, QFont::Normal);
    const QFontMetrics tm(titleFont);
    const QFontMetrics sm(subFont);
    const int textHeight = tm.height() + (card.subtitle.isEmpty() ? 0 : sm.height() + kRowLineGap);
    // Centres title and subtitle as one block: in a row of 57 a block of 33 starts 12 below the
    // top.
    int y = r.top() + (r.height() - textHeight) / 2;
    const int width = qMax(0, end - start);
    const Qt::Alignment align = Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                                | Qt::AlignAbsolute;
    // Draws at y and then moves y down, so the order of the calls is the order on screen.
    auto line = [&](const QString &text, bool leftToRight, const QFont &font, const QColor &color, int h) {
        const QRect slot = QStyle::visualRect(dir, r, QRect(start, y, width, h));
        const QString shown = readable(text, leftToRight, dir);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(slot, align, QFontMetrics(font).elidedText(shown, Qt::ElideRight, width));
        y += h + kRowLineGap;
    };
    line(card.title, card.titleLeftToRight, titleFont, AppColors::color(AppColors::darkText), tm.height());
    if (!card.subtitle.isEmpty())
        line(card.subtitle, card.subtitleLeftToRight, subFont, AppColors::color(AppColors::mutedGrey), sm.height());

    // Drawn last, over the hover and focus tints, and on the row's own last pixel line, so the
    // next row does not paint over it.
    painter->setPen(AppColors::color(AppColors::paleGrey));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}
