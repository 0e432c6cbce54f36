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

#include <algorithm>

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

// The focus ring of a control: what the focus changes, read from two looks
// of the same area (focused and plain). A ring pixel is one whose colour in
// the focused look stands at least `least` from the plain look's colour
// there, so it shows against what is around it whatever that is (the page,
// the control's own fill, a row). The ring goes round the area: each of its
// four sides has ring pixels along most of its length.
struct RingReading
{
    // The least share of a side's length (rows for the start and end sides,
    // columns for the top and bottom) with a ring pixel in its half of the area.
    double coverage = 0;
    // How far the focus moves the pixels it changes: the median contrast of
    // the changed pixels (for the message: 1.25 where a ring of the fill's own hue is drawn).
    double changed = 1;
};

inline RingReading ring(const QImage &focusedLook, const QImage &plainLook, const QRect &area, double least = 3.0)
{
    RingReading out;
    const QImage focused = focusedLook.convertToFormat(QImage::Format_RGB32);
    const QImage plain = plainLook.convertToFormat(QImage::Format_RGB32);
    const QRect r = area & focused.rect() & plain.rect();
    if (r.width() < 2 || r.height() < 2)
        return out;
    const int midX = r.left() + r.width() / 2;
    const int midY = r.top() + r.height() / 2;
    QList<bool> startHit(r.height()), endHit(r.height()), topHit(r.width()), bottomHit(r.width());
    QList<double> ratios;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb now = focused.pixel(x, y);
            const QRgb before = plain.pixel(x, y);
            if (now == before)
                continue;
            const double ratio = ThemeContrast::ratio(QColor::fromRgb(now), QColor::fromRgb(before));
            ratios << ratio;
            if (ratio < least)
                continue;
            (x < midX ? startHit : endHit)[y - r.top()] = true;
            (y < midY ? topHit : bottomHit)[x - r.left()] = true;
        }
    }
    const auto share = [](const QList<bool> &hits) {
        return double(std::count(hits.cbegin(), hits.cend(), true)) / double(hits.size());
    };
    out.coverage = std::min({share(startHit), share(endHit), share(topHit), share(bottomHit)});
    if (!ratios.isEmpty()) {
        std::sort(ratios.begin(), ratios.end());
        out.changed = ratios.at(ratios.size() / 2);
    }
    return out;
}

// A ring, dashed or rounded, goes round at least this share of each side.
inline constexpr double kRingCoverage = 0.6;

} // namespace rendered_contrast
