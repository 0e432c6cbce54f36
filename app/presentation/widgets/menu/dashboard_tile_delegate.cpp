#include "presentation/widgets/menu/dashboard_tile_delegate.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/menu/dashboard_menu_model.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
constexpr int kTileTitleLines = 2;
// Room left around the card for its shadow.
constexpr QMargins kTileShadowRoom(2, 1, 2, 3);

// The title broken into at most two lines, the last one elided when it runs on.
QStringList tileTitleLines(const QString &title, const QFont &font, int width)
{
    QStringList lines;
    if (width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == kTileTitleLines - 1) {
            lines << metrics.elidedText(title.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int tileInset()
{
    return qRound(AppDimens::current().space8);
}
} // namespace

DashboardTileDelegate::DashboardTileDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QFont DashboardTileDelegate::titleFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(qRound(AppDimens::current().text12));
    return font;
}

QFont DashboardTileDelegate::sectionFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(qRound(AppDimens::current().text16));
    font.setBold(true);
    return font;
}

int DashboardTileDelegate::tileHeight(const QFont &base)
{
    const AppDimens &d = AppDimens::current();
    const int content = kIconBox + qRound(d.space8) + QFontMetrics(titleFont(base)).lineSpacing() * kTileTitleLines;
    return qMax(qRound(d.box80 * 1.2), content + 2 * tileInset()) + kTileShadowRoom.top() + kTileShadowRoom.bottom();
}

int DashboardTileDelegate::sectionHeight(const QFont &base)
{
    return QFontMetrics(sectionFont(base)).height();
}

QSize DashboardTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(DashboardMenuModel::SectionRole).toBool())
        return QSize(option.rect.width(), sectionHeight(option.font));
    return QSize(option.rect.width(), tileHeight(option.font));
}

QRect DashboardTileDelegate::iconBoxRect(const QRect &tileRect, const QFont &base, const QString &title)
{
    const QRect card = tileRect.marginsRemoved(kTileShadowRoom);
    const QFont font = titleFont(base);
    const int lines = qMax(1, int(tileTitleLines(title, font, card.width() - 2 * tileInset()).size()));
    const int content = kIconBox + qRound(AppDimens::current().space8) + QFontMetrics(font).lineSpacing() * lines;
    const int top = card.top() + qMax(tileInset(), (card.height() - content) / 2);
    return QRect(card.left() + (card.width() - kIconBox) / 2, top, kIconBox, kIconBox);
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
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setFont(sectionFont(option.font));
    painter->setPen(option.palette.color(QPalette::WindowText));
    const Qt::Alignment align = QStyle::visualAlignment(option.direction, Qt::AlignLeading | Qt::AlignVCenter);
    painter->drawText(option.rect, int(align), index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void DashboardTileDelegate::paintTile(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const AppDimens &d = AppDimens::current();
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const bool destructive = index.data(DashboardMenuModel::DestructiveRole).toBool();
    const QColor tint = AppColors::color(destructive ? AppColors::red : AppColors::darkText);
    const QRgb accent = destructive ? AppColors::red : AppColors::lightBlue;
    const QString title = index.data(Qt::DisplayRole).toString();
    const QRect card = option.rect.marginsRemoved(kTileShadowRoom);
    const qreal radius = d.space12;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setLayoutDirection(option.direction);
    if (!enabled)
        painter->setOpacity(AppIcons::kDisabledOpacity);
    else {
        // A soft shadow below the card, a few fading rings.
        painter->setPen(Qt::NoPen);
        for (int ring = 3; ring >= 1; --ring) {
            painter->setBrush(QColor(0, 0, 0, 6 * (4 - ring)));
            painter->drawRoundedRect(QRectF(card).adjusted(-ring * 0.6, 0, ring * 0.6, ring), radius + ring,
                                     radius + ring);
        }
    }
    painter->setPen(QPen(AppColors::color(AppColors::paleGrey), 1));
    painter->setBrush(AppColors::color(AppColors::white));
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (enabled && option.state.testFlag(QStyle::State_MouseOver)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::withOpacity(accent, 0.06));
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), radius, radius);
    }

    const QRect box = iconBoxRect(option.rect, option.font, title);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::withOpacity(accent, 0.14));
    painter->drawRoundedRect(QRectF(box), 12, 12);
    const QRect iconRect(box.left() + (kIconBox - kIconSize) / 2, box.top() + (kIconBox - kIconSize) / 2, kIconSize,
                         kIconSize);
    AppIcons::icon(index.data(DashboardMenuModel::GlyphRole).toString(), tint).paint(painter, iconRect);

    const QFont font = titleFont(option.font);
    const QFontMetrics metrics(font);
    const int inset = tileInset();
    const QStringList lines = tileTitleLines(title, font, card.width() - 2 * inset);
    painter->setFont(font);
    painter->setPen(tint);
    int y = box.bottom() + 1 + qRound(d.space8);
    for (const QString &line : lines) {
        painter->drawText(QRect(card.left() + inset, y, card.width() - 2 * inset, metrics.lineSpacing()),
                          Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }

    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(AppColors::color(AppColors::primaryBlue), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), radius, radius);
    }
    painter->restore();
}
