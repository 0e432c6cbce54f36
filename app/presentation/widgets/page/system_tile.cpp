/*
 * Lays out a wrapping title and a fixed-size icon in a row, and runs one callback on a tap or a
 * key. Whether the tile is enabled is settled at construction and held in its own flag, not in
 * QWidget's enabled state. Events therefore still reach a disabled tile, and both handlers test
 * the flag and the callback themselves.
 */
#include "presentation/widgets/page/system_tile.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

SystemTile::SystemTile(const QString &title, const QString &trailingIcon, std::function<void()> onTap,
                       bool enabled, QWidget *parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
    , m_tileEnabled(enabled)
    , m_glyph(trailingIcon)
{
    setObjectName(QStringLiteral("systemTile"));
    setProperty("kitCard", QStringLiteral("tile"));
    const int inset = qRound(AppDimens::current().space16);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    auto *label = new PlainLabel(title, this);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-weight: 600; font-size: %1px;").arg(qRound(AppDimens::current().text14)));
    row->addWidget(label, 1);
    m_icon = new PlainLabel(this);
    m_icon->setObjectName(QStringLiteral("tileIcon"));
    const int side = qRound(AppDimens::current().icon24);
    m_icon->setFixedSize(side, side);
    // Rendered for the screen's pixel ratio: a side of 24 at ratio 2 gives 48 device pixels, still
    // shown as 24.
    m_icon->setPixmap(AppIcons::icon(trailingIcon, AppColors::primaryBlue).pixmap(QSize(side, side), devicePixelRatioF()));
    row->addWidget(m_icon);
    if (enabled) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        // The effect fades the title and the icon together, as it applies to the tile with its
        // children.
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.45);
        setGraphicsEffect(effect);
    }
}

void SystemTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the tile is no tap, so dragging off it cancels.
    if (m_tileEnabled && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

void SystemTile::keyPressEvent(QKeyEvent *event)
{
    if (m_tileEnabled && m_onTap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        m_onTap();
        return;
    }
    // Keys not used here go to the base, which lets the parent handle them.
    QFrame::keyPressEvent(event);
}
