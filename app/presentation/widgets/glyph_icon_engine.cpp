/*
 * Draws an icon as a filled path whenever QIcon asks for one; the engine itself stores no pixmap.
 * A request for a pixmap runs through the same paint call on a transparent canvas, so both ways
 * give the same picture. The colours and the direction live in the engine, and clone carries them
 * to the copy.
 */
#include "presentation/widgets/glyph_icon_engine.h"

#include "presentation/widgets/app_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

GlyphIconEngine::GlyphIconEngine(QString name, char32_t codepoint, QColor color, bool mirrorsInRightToLeft,
                                 Qt::LayoutDirection direction)
    : m_name(std::move(name))
    , m_codepoint(codepoint)
    , m_color(std::move(color))
    , m_mirrors(mirrorsInRightToLeft)
    , m_direction(direction)
{
}

void GlyphIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    // An invalid m_disabledColor means none was set: the icon's own colour is then thinned by
    // multiplying its alpha, so one already translucent gets fainter still.
    QColor color = m_color;
    if (mode == QIcon::Disabled) {
        if (m_disabledColor.isValid())
            color = m_disabledColor;
        else
            color.setAlphaF(float(color.alphaF() * AppIcons::kDisabledOpacity));
    }
    const qreal advance = AppIcons::glyphAdvance();
    const qreal ascent = AppIcons::glyphAscent();
    const qreal descent = AppIcons::glyphDescent();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, the mirroring and scaling below turn about the middle of the
    // rect and the glyph stays in its place.
    painter->translate(QRectF(rect).center());
    // The application's direction is read when painting, so an icon made
    // before a language switch still turns the right way.
    const Qt::LayoutDirection direction =
        m_direction == Qt::LayoutDirectionAuto ? QGuiApplication::layoutDirection() : m_direction;
    if (m_mirrors && direction == Qt::RightToLeft)
        painter->scale(-1, 1);
    const qreal scale = side / AppIcons::kGlyphUnits;
    painter->scale(scale, scale);
    // The em box of the glyph centred on the rect.
    painter->translate(-advance / 2, (ascent - descent) / 2);
    painter->fillPath(AppIcons::glyphPath(m_codepoint), color);
    painter->restore();
}

QPixmap GlyphIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    // QIcon asks in device pixels and sets the ratio on the result itself.
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels, so it is cleared before the glyph goes on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QSize GlyphIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine *GlyphIconEngine::clone() const
{
    auto *copy = new GlyphIconEngine(m_name, m_codepoint, m_color, m_mirrors, m_direction);
    // Not a constructor argument, so without this line a copied icon would lose its disabled
    // colour.
    copy->setDisabledColor(m_disabledColor);
    return copy;
}

QString GlyphIconEngine::key() const
{
    return QStringLiteral("NorvaltGlyph");
}

QString GlyphIconEngine::iconName()
{
    return m_name;
}
