#include "presentation/pages/shell/splash/colorize_text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

ColorizeText::ColorizeText(const QString &text, const QList<QColor> &colors, int msPerCharacter,
                           int pauseMs, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_colors(colors)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(msPerCharacter * int(text.size()));
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    // Runs for as long as the widget lives; the pause keeps the last frame.
    auto *group = new QSequentialAnimationGroup(this);
    group->addAnimation(m_animation);
    group->addPause(pauseMs);
    group->setLoopCount(-1);
    group->start();
}

QSize ColorizeText::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 8, metrics.height() + 4};
}

void ColorizeText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect area = rect();
    const double progress = m_animation->currentValue().toDouble();

    // A band of the colours slides from the leading edge to the trailing one.
    QLinearGradient gradient(area.topLeft(), area.topRight());
    const int count = int(m_colors.size());
    for (int i = 0; i < count; ++i) {
        const double stop = progress * (count > 1 ? double(i) / (count - 1) : 0.0);
        gradient.setColorAt(qBound(0.0, stop, 1.0), m_colors.at(i));
    }
    if (!m_colors.isEmpty())
        gradient.setColorAt(1.0, m_colors.last());
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.drawText(area, Qt::AlignCenter, m_text);
}
