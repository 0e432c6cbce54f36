/*
 * Measures and adjusts colour contrast for the theme. Each channel is linearised and weighted into
 * a luminance, and the ratio of two luminances decides whether text reads on its ground. Luminance
 * takes no account of alpha, so translucent colours have to be flattened onto their ground before
 * they are measured. Two searches build on the ratio: one darkens a text, the other lightens a
 * ground. The pair list supplies the kit's colour combinations but checks none of them itself.
 */
#include "presentation/theme/theme_contrast.h"

#include "presentation/theme/app_colors.h"

#include <QtMath>

namespace {
// Undoes the sRGB transfer curve for one channel in 0..1: a straight line near black, a power
// curve above it. A channel of 0.5 comes out at about 0.214, so averaging the raw values would
// overstate mid tones.
double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

// The three weights add up to 1, so black gives 0 and white gives 1. Alpha is not read.
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor solid(QRgb argb)
{
    return AppColors::color(argb);
}

// The pale fill a status chip draws under its text.
QColor tint(QRgb tone)
{
    // Flattened here because ratio would ignore the alpha. At 0.08 a tone channel of 0 lands on 0
    // * 0.08 + 1 * 0.92 = 0.92.
    return ThemeContrast::over(AppColors::withOpacity(tone, ThemeContrast::kStatusChipFill), solid(AppColors::white));
}
} // namespace

// The order of the arguments does not matter, as the lighter colour goes on top. The 0.05 keeps
// the divisor above zero and bounds the result: equal colours give 1, black and white give 1.05 /
// 0.05 = 21.
double ThemeContrast::ratio(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// The result is opaque, and the ground's own alpha is not read, so the ground must already be
// solid.
QColor ThemeContrast::over(const QColor &top, const QColor &ground)
{
    const double alpha = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * alpha + ground.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + ground.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + ground.blueF() * (1 - alpha)));
}

QColor ThemeContrast::readableOn(const QColor &text, const QColor &ground, double minimum)
{
    // Flattened first so that the ratio is taken on the colour actually seen. A translucent text
    // therefore comes back opaque even when no darkening is needed.
    const QColor base = over(text, ground);
    QColor c = base;
    float lightness = c.lightnessF();
    // At lightness 0 the text is black and the loop ends, so on a ground too dark for black text
    // the result stays under the minimum.
    while (ratio(c, ground) < minimum && lightness > 0) {
        lightness = qMax(0.0f, lightness - 0.01f);
        // Hue and saturation come from base, not from the previous c, so rounding does not build
        // up over the steps and a nearly black colour does not lose its hue.
        c = QColor::fromHslF(base.hslHueF(), base.hslSaturationF(), lightness);
    }
    return c.toRgb();
}

// An empty list of texts leaves the ground's colour as it is. Otherwise each failed check mixes in
// another twentieth of white, and the search ends at pure white whether or not the texts read
// there.
QColor ThemeContrast::readableGround(const QColor &ground, const QList<QColor> &texts, double minimum)
{
    const QColor white(Qt::white);
    const auto reads = [&](const QColor &g) {
        for (const QColor &text : texts) {
            if (ratio(text, g) < minimum)
                return false;
        }
        return true;
    };
    QColor g = ground.toRgb();
    for (int step = 1; !reads(g) && step <= 20; ++step) {
        // The mix starts from the original ground at each step, so the steps are even: step 1
        // keeps 95 % of it, step 10 keeps 50 % and step 20 keeps none.
        const double keep = 1.0 - step / 20.0;
        g = QColor::fromRgbF(float(ground.redF() * keep + white.redF() * (1 - keep)),
                             float(ground.greenF() * keep + white.greenF() * (1 - keep)),
                             float(ground.blueF() * keep + white.blueF() * (1 - keep)));
    }
    return g;
}

QList<ContrastPair> ThemeContrast::kitPairs()
{
    using C = AppColors;
    const QColor white = solid(C::white);
    const QColor page = solid(C::pageBackground);
    const QColor chipSelected = over(C::withOpacity(C::lightBlue, 0.2), white);
    // Each row is use, text, background and, optionally, large. A row without the last value is
    // ordinary text, for which minimumFor gives 4.5; true lowers that to 3.0.
    QList<ContrastPair> pairs{
        {"text on a surface", solid(C::darkText), white},
        {"text on the page", solid(C::darkText), page},
        {"field label", solid(C::darkGrey), white},
        {"field label on the page", solid(C::darkGrey), page},
        {"subtitle", solid(C::slate700), white},
        {"hint and empty value", solid(C::mutedGrey), white},
        {"hint on the page", solid(C::mutedGrey), page},
        {"hint on a pale section", solid(C::mutedGrey), solid(C::paleBlue)},
        {"read-only value", solid(C::darkText), page},
        {"filled button", white, solid(C::lightBlue)},
        {"outlined button", solid(C::primaryBlue), white},
        {"text button on the page", solid(C::primaryBlue), page},
        {"focused field label", solid(C::primaryBlue), white},
        {"danger button and error text", solid(C::red), white},
        {"error on the page", solid(C::red), page},
        {"chip", solid(C::darkText), white},
        {"chip chosen", solid(C::darkText), chipSelected},
        {"display chip chosen", solid(C::darkText), solid(C::paleBlue)},
        {"menu button", solid(C::darkText), white},
        {"app bar title", white, solid(C::primaryBlue), true},
        {"app bar title, lower edge", white, solid(C::lightBlue), true},
        {"navigation icon", white, solid(C::lightBlue), true},
        {"snack bar success", white, solid(C::snackSuccess)},
        {"snack bar error", white, solid(C::snackError)},
        {"snack bar info", white, solid(C::snackInfo)},
        {"credit amount", solid(C::green), white},
        {"debit amount", solid(C::red), white},
        {"pending", solid(C::orange), white},
        {"balance accent", solid(C::accentBlue), white},
        {"balance sky", solid(C::skyBlue), white},
        {"balance teal", solid(C::teal), white},
        {"balance red-orange", solid(C::redOrange), white},
        {"date dialog text", solid(C::darkTeal), solid(C::cream)},
        {"date dialog footer", solid(C::greyGreen), solid(C::cream), true},
        {"tooltip", solid(C::darkText), white},
        {"field icon", solid(C::mutedGrey), white, true},
        // Read-only and disabled states: a locked voucher reads as well as an open one.
        {"disabled field value", solid(C::darkText), page},
        {"disabled field label", solid(C::darkGrey), page},
        {"disabled field label on a surface", solid(C::darkGrey), white},
        {"disabled hint and empty value", solid(C::mutedGrey), page},
        {"disabled text", solid(C::mutedGrey), white},
        {"disabled chip", solid(C::disabledText), white},
        {"disabled chip chosen", solid(C::disabledText), chipSelected},
        {"disabled filled button", solid(C::disabledText), solid(C::disabledFill)},
        {"disabled outlined button", solid(C::disabledText), white},
        {"disabled outlined button on the page", solid(C::disabledText), page},
        // Focus rings read at 3:1 against the control and what is around it.
        {"focus ring on a filled button", solid(C::focusOnFill), solid(C::lightBlue), true},
        {"focus ring of a filled button on the page", solid(C::focusOnFill), page, true},
        {"focus ring on a white control", solid(C::primaryBlue), white, true},
        {"focus ring on a chosen row", solid(C::primaryBlue), solid(C::paleGrey), true},
        {"focus ring on the blue bars", white, solid(C::lightBlue), true},
    };
    // Status chips: the tone's text on its own pale fill.
    pairs << ContrastPair{"status chip positive", solid(C::green), tint(C::green)}
          << ContrastPair{"status chip negative", solid(C::red), tint(C::red)}
          << ContrastPair{"status chip warning", solid(C::orange), tint(C::orange)}
          << ContrastPair{"status chip info", solid(C::primaryBlue), tint(C::primaryBlue)}
          << ContrastPair{"status chip muted", solid(C::mutedGrey), tint(C::mutedGrey)};
    return pairs;
}
