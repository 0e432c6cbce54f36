/*
 * Fills the place of an empty list with a drawn icon, a centred message and an optional button, in
 * a column that scrolls when the room is short. The constructor builds everything once; afterwards
 * only the button's click runs code, the callback it was given.
 */
#include "presentation/widgets/page/system_empty_body.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/plain_label.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// An outlined inbox tray, 48 wide, in slate at 70 %.
QPixmap inboxIcon(qreal dpr)
{
    // The pixmap has 48 × ratio pixels a side, 96 at a ratio of 2, while the drawing below keeps
    // to 48 units.
    QPixmap pm(QSize(48, 48) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::withOpacity(AppColors::mutedGrey, 0.7), 3, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawRoundedRect(QRectF(7, 9, 34, 30), 4, 4);
    QPainterPath tray;
    // The tray's line starts and ends on the box's sides, x = 7 and 7 + 34 = 41.
    tray.moveTo(7, 27);
    tray.lineTo(17, 27);
    tray.lineTo(19, 32);
    tray.lineTo(29, 32);
    tray.lineTo(31, 27);
    tray.lineTo(41, 27);
    p.drawPath(tray);
    return pm;
}
} // namespace

SystemEmptyBody::SystemEmptyBody(const QString &message, const QString &actionLabel,
                                 std::function<void()> onAction, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("systemEmptyBody"));
    // The content follows the viewport's width, so the message wraps instead of scrolling
    // sideways.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Pushes the icon down by 22 % of the screen's free height: 220 for 1000, and 176 from the
    // fallback of 800 when there is no screen.
    column->addSpacing(int((screen ? screen->availableGeometry().height() : 800) * 0.22));
    auto *icon = new PlainLabel(content);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    icon->setPixmap(inboxIcon(devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_message = new PlainLabel(message, content);
    m_message->setProperty("kitText", QStringLiteral("slate"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    if (!actionLabel.isEmpty() && onAction) {
        m_action = new QPushButton(AppIcons::onFill(QStringLiteral("add")), ButtonText::literal(actionLabel), content);
        m_action->setObjectName(QStringLiteral("emptyAction"));
        m_action->setProperty("kitButton", QStringLiteral("filled"));
        // The callback moves into the connection, so onAction must not be used after this line.
        connect(m_action, &QPushButton::clicked, this, [cb = std::move(onAction)] { cb(); });
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    // The scroll area takes ownership of the content, whose layout is already in place by now.
    setWidget(content);
}
