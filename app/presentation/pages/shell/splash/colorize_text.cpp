#include "presentation/pages/shell/splash/colorize_text.h"

#include <QEvent>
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

QImage ColorizeText::renderFrame(double progress)
{
    const QRect area = rect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = area.size() * ratio;
    // Text drawn with a gradient pen goes through outline filling, several
    // times slower than the glyph cache: the glyphs are drawn once as a mask
    // and each frame only colours them.
    if (m_glyphs.size() != pixels || m_glyphs.devicePixelRatio() != ratio) {
        // A colour image: text into an alpha-only one is drawn as outlines.
        m_glyphs = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_glyphs.setDevicePixelRatio(ratio);
        m_glyphs.fill(Qt::transparent);
        QPainter glyphs(&m_glyphs);
        glyphs.setRenderHint(QPainter::TextAntialiasing);
        glyphs.setFont(font());
        glyphs.setLayoutDirection(layoutDirection());
        glyphs.setPen(Qt::black);
        glyphs.drawText(area, Qt::AlignCenter, m_text);
    }

    // A band of the colours slides from the leading edge to the trailing one.
    QLinearGradient gradient(area.topLeft(), area.topRight());
    const int count = int(m_colors.size());
    for (int i = 0; i < count; ++i) {
        const double stop = progress * (count > 1 ? double(i) / (count - 1) : 0.0);
        gradient.setColorAt(qBound(0.0, stop, 1.0), m_colors.at(i));
    }
    if (!m_colors.isEmpty())
        gradient.setColorAt(1.0, m_colors.last());

    // The gradient only varies across, so one row of it colours every row of
    // the mask. Filling the whole area instead wakes the painter's worker threads.
    QImage row(pixels.width(), 1, QImage::Format_ARGB32_Premultiplied);
    row.setDevicePixelRatio(ratio);
    row.fill(Qt::transparent);
    QPainter(&row).fillRect(QRectF(0, 0, area.width(), 1.0 / ratio), QBrush(gradient));

    QImage frame(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    const auto *colours = reinterpret_cast<const QRgb *>(row.constScanLine(0));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *coverage = reinterpret_cast<const QRgb *>(m_glyphs.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const uint c = qAlpha(coverage[x]);
            const QRgb p = colours[x];
            // Premultiplied colour times coverage, rounded.
            out[x] = qRgba((qRed(p) * c + 127) / 255, (qGreen(p) * c + 127) / 255, (qBlue(p) * c + 127) / 255,
                           (qAlpha(p) * c + 127) / 255);
        }
    }
    return frame;
}

void ColorizeText::changeEvent(QEvent *event)
{
    // New glyphs on the next paint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        m_glyphs = QImage();
    QWidget::changeEvent(event);
}

void ColorizeText::paintEvent(QPaintEvent *)
{
    const QImage frame = renderFrame(m_animation->currentValue().toDouble());
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), frame);
}
