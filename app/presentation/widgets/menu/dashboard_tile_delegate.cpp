/*
 * Measures and draws the rows of the menu grid, either as a section title or as a card with an
 * icon and a wrapped title. Measuring and painting share titleLines() and textWidth(), so the
 * height from tileHeight() fits the lines paintTile() draws as long as both get the same font,
 * title and width. Positions are worked out left to right and then mirrored for right-to-left
 * languages. What a row looks like comes from the index's roles and the option's state flags; the
 * delegate keeps no state of its own.
 */
#include "presentation/widgets/menu/dashboard_tile_delegate.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/menu/dashboard_menu_model.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {
constexpr int kInset = 8;
constexpr int kTileGap = 10;
constexpr int kMinTileHeight = 44;
constexpr qreal kRadius = 6;

// The room the title has in an entry of width.
int textWidth(int width)
{
    // An entry 200 wide leaves 200 - 16 - 32 - 10 = 142 for the title. The lower bound of 1 keeps
    // the line width positive in a very narrow entry.
    return qMax(1, width - 2 * kInset - DashboardTileDelegate::kIconBox - kTileGap);
}
} // namespace

DashboardTileDelegate::DashboardTileDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QFont DashboardTileDelegate::titleFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(13);
    return font;
}

QFont DashboardTileDelegate::sectionFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(qRound(AppDimens::current().text14));
    font.setBold(true);
    return font;
}

QStringList DashboardTileDelegate::titleLines(const QString &title, const QFont &base, int width)
{
    QStringList lines;
    QTextLayout layout(title, titleFont(base));
    QTextOption option;
    // Breaks between words where possible and inside a word only when it is wider than a whole
    // line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what fits text into the line, so it has to come before the start
        // and length are read. The space at a break belongs to the line before it; trimming it
        // keeps right-aligned lines flush.
        line.setLineWidth(textWidth(width));
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int DashboardTileDelegate::tileHeight(const QFont &base, const QString &title, int width)
{
    const int lines = qMax(1, int(titleLines(title, base, width).size()));
    const int text = QFontMetrics(titleFont(base)).lineSpacing() * lines;
    // The icon square and two insets make 32 + 16 = 48. Taller text takes over from there: three
    // lines of 18 give 54 + 16 = 70.
    return qMax(kMinTileHeight, qMax(text, kIconBox) + 2 * kInset);
}

int DashboardTileDelegate::sectionHeight(const QFont &base)
{
    return QFontMetrics(sectionFont(base)).height() + 4;
}

// The height depends on the width through wrapping, so option.rect must already have the entry's
// final width.
QSize DashboardTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(DashboardMenuModel::SectionRole).toBool())
        return QSize(option.rect.width(), sectionHeight(option.font));
    return QSize(option.rect.width(), tileHeight(option.font, index.data(Qt::DisplayRole).toString(), option.rect.width()));
}

QRect DashboardTileDelegate::iconBoxRect(const QRect &tileRect, const QFont &, const QString &)
{
    // Centred by height: the square starts 8 below the top of a tile 48 high and 19 below the top
    // of one 70 high.
    return QRect(tileRect.left() + kInset, tileRect.top() + (tileRect.height() - kIconBox) / 2, kIconBox, kIconBox);
}

void DashboardTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(DashboardMenuModel::SectionRole).toBool())
        paintSection(painter, option, index);
    else
        paintTile(painter, option, index);
}

void DashboardTileDelegate::paintSection(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // The view paints row after row with the same painter, so font, pen and direction must not
    // leak into the next one.
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setFont(sectionFont(option.font));
    painter->setPen(AppColors::color(AppColors::slate700));
    // Turns the leading side into an absolute one, so the painter's own layout direction doesn't
    // flip it a second time.
    const Qt::Alignment align = QStyle::visualAlignment(option.direction, Qt::AlignLeading | Qt::AlignVCenter);
    painter->drawText(option.rect, int(align), index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void DashboardTileDelegate::paintTile(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const bool destructive = index.data(DashboardMenuModel::DestructiveRole).toBool();
    const bool rightToLeft = option.direction == Qt::RightToLeft;
    // A dimmed entry keeps its text readable (muted grey reads at over 4.5:1 on white).
    const QRgb ink = !enabled ? AppColors::mutedGrey : destructive ? AppColors::red : AppColors::darkText;
    // Dimming outranks red in the text colour above, but not here or in iconInk: a dimmed
    // destructive entry has grey text beside a red-tinted square.
    const QRgb accent = destructive ? AppColors::red : AppColors::lightBlue;
    const QString title = index.data(Qt::DisplayRole).toString();
    // Half a pixel inwards puts the 1px border on whole pixels, which keeps it sharp under
    // antialiasing and inside the entry.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setLayoutDirection(option.direction);
    painter->setPen(QPen(AppColors::color(AppColors::paleGrey), 1));
    painter->setBrush(AppColors::color(enabled ? AppColors::white : AppColors::pageBackground));
    painter->drawRoundedRect(card, kRadius, kRadius);
    if (enabled && option.state.testFlag(QStyle::State_MouseOver)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::withOpacity(accent, 0.08));
        painter->drawRoundedRect(card.adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    // Laid out left to right, then mirrored for a right-to-left language.
    const QRect box = QStyle::visualRect(option.direction, option.rect, iconBoxRect(option.rect, option.font, title));
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::withOpacity(accent, enabled ? 0.14 : 0.06));
    painter->drawRoundedRect(QRectF(box), 8, 8);
    const QRect iconRect(box.left() + (kIconBox - kIconSize) / 2, box.top() + (kIconBox - kIconSize) / 2, kIconSize,
                         kIconSize);
    const QRgb iconInk = destructive ? AppColors::red : AppColors::darkText;
    AppIcons::icon(index.data(DashboardMenuModel::GlyphRole).toString(), iconInk)
        .paint(painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

    const QFont font = titleFont(option.font);
    const QFontMetrics metrics(font);
    const QStringList lines = titleLines(title, option.font, option.rect.width());
    const int lineHeight = metrics.lineSpacing();
    const int width = textWidth(option.rect.width());
    const QRect textArea(option.rect.left() + kInset + kIconBox + kTileGap, option.rect.top(), width,
                         option.rect.height());
    // In an entry 200 wide the text runs from 50 to 192; mirrored it runs from 8 to 150, and the
    // icon square from 160 to 192.
    const QRect shownArea = QStyle::visualRect(option.direction, option.rect, textArea);
    painter->setFont(font);
    painter->setPen(AppColors::color(ink));
    // Centres the block of lines: two lines of 18 in an entry 52 high start 8 below its top.
    int y = option.rect.top() + (option.rect.height() - lineHeight * int(lines.size())) / 2;
    // AlignAbsolute is needed because the painter carries option.direction and would otherwise
    // swap right and left again.
    const Qt::Alignment align = (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    for (const QString &line : lines) {
        painter->drawText(QRect(shownArea.left(), y, shownArea.width(), lineHeight), int(align), line);
        y += lineHeight;
    }

    // Drawn last, so the card's fill and hover tint can't cover the focus frame.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(AppColors::color(AppColors::primaryBlue), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(card.adjusted(1, 1, -1, -1), kRadius, kRadius);
    }
    painter->restore();
}
