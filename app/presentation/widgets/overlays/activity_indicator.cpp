/*
 * Draws an arc that a looping animation turns while the widget is shown. Each new value is stored
 * in m_angle and asks for a repaint; hiding stops the animation, so no repaints are requested
 * then.
 */
#include "presentation/widgets/overlays/activity_indicator.h"

#include "presentation/theme/app_colors.h"

#include <QPainter>
#include <QVariantAnimation>

ActivityIndicator::ActivityIndicator(int radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_color(AppColors::color(AppColors::lightBlue))
    , m_spin(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("activityIndicator"));
    setFixedSize(sizeHint());
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toInt();
        update();
    });
}

void ActivityIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize ActivityIndicator::sizeHint() const
{
    // Radius 10 gives 24: the diameter plus 2 on each side, enough for the outer half (1.25) of
    // the pen.
    return {2 * m_radius + 4, 2 * m_radius + 4};
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF r(2, 2, 2 * m_radius, 2 * m_radius);
    // Angles are in sixteenths of a degree and run counterclockwise, so the minus turns the arc
    // clockwise.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

void ActivityIndicator::showEvent(QShowEvent *event)
{
    m_spin->start();
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}
