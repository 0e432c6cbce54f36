#pragma once

// The contrast of what a widget really paints, read from the window's pixels
// (so style sheets, palettes and any effect over its parents count): its
// ground is its most common colour, its text the pixel farthest from that.
// Header-only.

#include "presentation/theme/theme_contrast.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace rendered_contrast {

struct Reading
{
    QColor text;
    QColor ground;
    double ratio = 0;
};

// inset: pixels left out at each edge (a frame or a chip's border is no text).
inline Reading read(QWidget *widget, int inset = 0)
{
    Reading out;
    QWidget *window = widget->window();
    // Only what is not clipped away (by a scroll area's viewport, say) is on screen.
    const QRect shown = widget->visibleRegion().boundingRect() & widget->rect().adjusted(inset, inset, -inset, -inset);
    const QRect rect = shown.translated(widget->mapTo(window, QPoint(0, 0)));
    if (rect.width() <= 0 || rect.height() <= 0)
        return out;
    const QImage image = window->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    out.ground = QColor::fromRgb(ground);
    out.text = out.ground;
    out.ratio = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor color = QColor::fromRgb(it.key());
        const double ratio = ThemeContrast::ratio(color, out.ground);
        if (ratio > out.ratio) {
            out.ratio = ratio;
            out.text = color;
        }
    }
    return out;
}

// Large text (18 px and up, or bold from 14 pt) needs 3:1, other text 4.5:1.
inline double minimumFor(const QWidget *widget)
{
    const QFont font = widget->font();
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 4 / 3);
    const bool large = pixels >= 24 || (pixels >= 19 && font.weight() >= QFont::Bold);
    return ThemeContrast::minimumFor(large);
}

// What a reader reads of the widget, empty when it shows no text.
inline QString shownText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return {};
}

} // namespace rendered_contrast
