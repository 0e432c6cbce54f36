/*
 * Paints a placeholder card whose grey block has a lighter band moving across it. An endless
 * animation writes m_phase from 0 to 1 and asks for a repaint, and paintEvent() derives the
 * gradient from that phase.
 */
#include "presentation/widgets/overlays/item_shimmer.h"

#include "presentation/resource/app_dimens.h"

#include <QPainter>
#include <QVariantAnimation>

ItemShimmer::ItemShimmer(double height, const QMargins &margin, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
    , m_margin(margin)
    , m_anim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("itemShimmer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const double inset = AppDimens::current().space12;
    // The height passed in is the grey block's: 40 with an inset of 12 and margins of 4 above and
    // below makes 72.
    setFixedHeight(qRound(m_height + 2 * inset) + m_margin.top() + m_margin.bottom());
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(1200);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_phase = v.toDouble();
        update();
    });
    m_anim->start();
}

QSize ItemShimmer::sizeHint() const
{
    return {200, height()};
}

void ItemShimmer::paintEvent(QPaintEvent *)
{
    const double radius = AppDimens::current().space12;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(m_margin.toMarginsF());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, radius, radius);
    const QRectF block = card.adjusted(radius, radius, -radius, -radius);
    // Grey 300 to grey 100, a band sweeping across.
    QLinearGradient g(block.left() + (m_phase * 2 - 1) * block.width(), 0,
                      block.left() + (m_phase * 2) * block.width(), 0);
    // The gradient lies just left of the block at phase 0 and just right of it at phase 1. Both
    // ends show plain grey, so the loop restarts without a jump.
    g.setColorAt(0, QColor(0xE0, 0xE0, 0xE0));
    g.setColorAt(0.5, QColor(0xF5, 0xF5, 0xF5));
    g.setColorAt(1, QColor(0xE0, 0xE0, 0xE0));
    p.setBrush(g);
    p.drawRoundedRect(block, 6, 6);
}
