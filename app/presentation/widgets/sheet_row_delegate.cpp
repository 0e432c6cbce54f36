/*
 * Paints the rows of a sheet and turns a mouse release on a remove icon into a signal. paint()
 * works from both ends of the row towards the middle: icons and trailing text each take their
 * slot, and the title and subtitle get the width left between them. Positions are worked out as if
 * the row ran left to right and are mirrored only when drawn. actionRect() serves both painting
 * and hit testing, so the icon and its touch area stay together. The row's content is read through
 * SheetRowsModel::sheetRow(), not through item roles.
 */
#include "presentation/widgets/sheet_row_delegate.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/sheet_rows_model.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int kInset = 8;
constexpr int kIconSlot = 36;
constexpr int kLineGap = 2;

QFont sized(const QFont &base, int px, QFont::Weight weight)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}
} // namespace

SheetRowDelegate::SheetRowDelegate(SheetRowsModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

// The slot is kIconSlot wide, as high as the row, and kInset away from the end edge. In a row
// covering x 0 to 299 it starts at 299 - 36 - 8 + 1 = 256 and covers 256 to 291; right to left it
// is mirrored to 8 to 43.
QRect SheetRowDelegate::actionRect(const QRect &rect, Qt::LayoutDirection direction)
{
    const QRect logical(rect.right() - kIconSlot - kInset + 1, rect.top(), kIconSlot, rect.height());
    return QStyle::visualRect(direction, rect, logical);
}

QSize SheetRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const SheetRow row = m_model->sheetRow(index.row());
    const QFontMetrics title(sized(option.font, 14, QFont::DemiBold));
    const QFontMetrics sub(sized(option.font, 12, QFont::Normal));
    // Twelve pixels stand above and below the text. With a title line of 17 and a subtitle line of
    // 15 the row is 17 + 24 = 41 high, or 41 + 15 + 2 = 58 with the subtitle.
    int height = title.height() + 2 * 12;
    if (!row.subtitle.isEmpty())
        height += sub.height() + kLineGap;
    return {200, height};
}

void SheetRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const SheetRow row = m_model->sheetRow(index.row());
    const Qt::LayoutDirection dir = option.direction;
    const QRect r = option.rect;
    // The view uses one painter for all its rows, so the font and pen set here must not leak into
    // the next one.
    painter->save();
    painter->fillRect(r, Qt::white);
    if (row.tappable && (option.state & QStyle::State_MouseOver))
        painter->fillRect(r, AppColors::withOpacity(AppColors::lightBlue, 0.06));

    // Logical slots from the start edge to the end edge.
    int start = r.left() + kInset;
    // Both edges are inclusive and stay in left-to-right coordinates. In a row covering x 0 to 299
    // they begin at 8 and 291; a leading icon moves start to 44 and an action icon moves end to
    // 251.
    int end = r.right() - kInset;
    if (row.leading != SheetRow::Leading::none) {
        // The slot is 8 narrower than the step taken by start, which leaves the gap between icon
        // and text.
        const QRect slot(start, r.top(), kIconSlot - 8, r.height());
        const QRect icon = QStyle::alignedRect(dir, Qt::AlignCenter, QSize(22, 22), QStyle::visualRect(dir, r, slot));
        AppIcons::icon(QStringLiteral("description_outlined"), AppColors::slate700).paint(painter, icon);
        start += kIconSlot;
    }
    if (row.action != SheetRow::Action::none) {
        const QRect slot = actionRect(r, dir);
        const bool remove = row.action == SheetRow::Action::remove;
        QColor color = remove ? AppColors::color(AppColors::red) : AppColors::color(AppColors::mutedGrey);
        if (remove && !row.actionEnabled)
            color.setAlphaF(0.35f);
        // Forward: the chevron points to the end of the row's reading direction.
        const QIcon glyph = remove ? AppIcons::icon(QStringLiteral("close"), color)
                                   : AppIcons::icon(QStringLiteral("chevron_right"), color, dir);
        glyph.paint(painter, QStyle::alignedRect(dir, Qt::AlignCenter, QSize(remove ? 18 : 22, remove ? 18 : 22), slot));
        end -= kIconSlot + 4;
    }
    if (!row.trailing.isEmpty()) {
        const QFont f = sized(option.font, 13, row.trailingBold ? QFont::Bold : QFont::Normal);
        // With end at 251 and a text 50 wide, w is 54, the slot covers 198 to 251, and end moves
        // on to 189.
        const int w = QFontMetrics(f).horizontalAdvance(row.trailing) + 4;
        const QRect slot(end - w + 1, r.top(), w, r.height());
        painter->setFont(f);
        painter->setPen(row.trailingColor.isValid() ? row.trailingColor : AppColors::color(AppColors::darkText));
        // AlignAbsolute keeps Qt from swapping left and right in a right-to-left layout; the slot
        // has already been mirrored by visualRect.
        painter->drawText(QStyle::visualRect(dir, r, slot), Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft,
                          ltrIsolate(row.trailing));
        end -= w + kInset;
    }

    const QFont titleFont = sized(option.font, 14, row.titleBold ? QFont::Bold : QFont::DemiBold);
    const QFont subFont = sized(option.font, 12, QFont::Normal);
    const QFontMetrics tm(titleFont);
    const QFontMetrics sm(subFont);
    const int textHeight = tm.height() + (row.subtitle.isEmpty() ? 0 : sm.height() + kLineGap);
    // The title and subtitle are centred as one block. y is the top of the next line, and line()
    // moves it down after each call, so the title has to be drawn first.
    int y = r.top() + (r.height() - textHeight) / 2;
    // In a very narrow row the slots may overlap; the width then becomes 0 instead of negative.
    const int width = qMax(0, end - start);
    const Qt::Alignment align = Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                                | Qt::AlignAbsolute;
    auto line = [&](const QString &text, const QFont &font, const QColor &color, int h) {
        const QRect slot = QStyle::visualRect(dir, r, QRect(start, y, width, h));
        const QString shown = row.leftToRight ? ltrIsolate(text) : text;
        painter->setFont(font);
        painter->setPen(color);
        // Eliding to the slot's width keeps a long title from running under the trailing text or
        // the end icon.
        painter->drawText(slot, align, QFontMetrics(font).elidedText(shown, Qt::ElideRight, width));
        y += h + kLineGap;
    };
    line(row.title, titleFont, AppColors::color(AppColors::darkText), tm.height());
    if (!row.subtitle.isEmpty())
        line(row.subtitle, subFont, AppColors::color(AppColors::mutedGrey), sm.height());

    painter->setPen(AppColors::color(AppColors::paleGrey));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

bool SheetRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    // The action fires on release, anywhere in the icon's slot and not just on the glyph. The type
    // check comes first because it is what makes the cast to QMouseEvent valid. Chevrons and
    // disabled remove icons fall through to the base class.
    if (event->type() == QEvent::MouseButtonRelease && index.isValid()) {
        const SheetRow row = m_model->sheetRow(index.row());
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (row.action == SheetRow::Action::remove && row.actionEnabled
            && actionRect(option.rect, option.direction).contains(mouse->position().toPoint())) {
            emit actionTriggered(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
