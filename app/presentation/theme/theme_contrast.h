#pragma once

#include <QColor>
#include <QList>
#include <QRgb>

// A text (or icon) colour and the ground it is drawn on somewhere in the kit.
struct ContrastPair
{
    const char *use;
    QColor text;
    QColor background;
    // Large text (18 px and up, or bold from 14 px) and icons need 3:1, other text 4.5:1.
    bool large = false;
};

// Contrast of the theme's colours, by the relative luminance of sRGB.
class ThemeContrast
{
public:
    static double ratio(const QColor &first, const QColor &second);
    // A colour with alpha painted over an opaque ground.
    static QColor over(const QColor &top, const QColor &ground);
    static double minimumFor(bool large) { return large ? 3.0 : 4.5; }
    // How strongly a status chip's pale fill takes its tone: light enough for its text to read.
    static constexpr double kStatusChipFill = 0.08;
    // The text colour darkened by steps of lightness, keeping its hue, until it
    // reads on the ground at the minimum; unchanged when it already does.
    static QColor readableOn(const QColor &text, const QColor &ground, double minimum = 4.5);
    // The ground lightened toward white, keeping its hue, until every text
    // reads on it at the minimum: a marked row stays readable in every tone.
    static QColor readableGround(const QColor &ground, const QList<QColor> &texts, double minimum = 4.5);
    // Every text and icon pair the kit draws with the theme's colours.
    static QList<ContrastPair> kitPairs();
};
