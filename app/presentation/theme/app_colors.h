#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

// The palette of the light theme, as 0xAARRGGBB.
struct AppColors
{
    static constexpr QRgb lightBlue = 0xFF1C7099;    // primary colour, filled buttons, app bar (white text reads on it)
    static constexpr QRgb primaryBlue = 0xFF176089;  // secondary colour, text buttons, focus
    static constexpr QRgb red = 0xFFC62828;          // errors
    static constexpr QRgb white = 0xFFFFFFFF;
    static constexpr QRgb black = 0xFF000000;
    static constexpr QRgb darkText = 0xFF0F172A;     // on surface
    static constexpr QRgb darkGrey = 0xFF475569;     // on surface variant, field labels
    static constexpr QRgb slate700 = 0xFF334155;     // list icons, subtitles
    static constexpr QRgb mutedGrey = 0xFF586779;    // hints, empty values
    static constexpr QRgb lightSlate = 0xFF94A3B8;   // outline, field borders
    static constexpr QRgb outlineVariant = 0xFFCBD5E1;
    static constexpr QRgb paleGrey = 0xFFE2E8F0;
    static constexpr QRgb paleBlue = 0xFFDFF2FC;     // chip disabled, section borders
    static constexpr QRgb pageBackground = 0xFFF0F9FE;
    static constexpr QRgb selection = 0x33176089;
    // The focus ring on a filled control: 3:1 against the fill (lightBlue) and
    // the page around it, where the focus blue is the fill's own hue.
    static constexpr QRgb focusOnFill = 0xFF0F172A;
    // Disabled buttons and chips: solid colours, never faded ones, so their
    // text keeps its contrast on a read-only voucher.
    static constexpr QRgb disabledText = 0xFF475569;  // dark grey
    static constexpr QRgb disabledFill = 0xFFE2E8F0;  // pale grey
    static constexpr QRgb green = 0xFF2E7D32;        // credit, profit, done
    static constexpr QRgb orange = 0xFFB45309;       // pending, warnings

    // Snack bars: green, red and blue 700.
    static constexpr QRgb snackSuccess = 0xFF2E7D32;
    static constexpr QRgb snackError = 0xFFD32F2F;
    static constexpr QRgb snackInfo = 0xFF1565C0;

    // The Gregorian date dialog.
    static constexpr QRgb cream = 0xFFFFF7E6;
    static constexpr QRgb beige = 0xFFE7D8BC;
    static constexpr QRgb darkTeal = 0xFF0F4C5C;
    static constexpr QRgb greyGreen = 0xFF6B7F78;
    static constexpr QRgb amber = 0xFFFFC107;

    // Balance sections and sides.
    static constexpr QRgb accentBlue = 0xFF2563EB;
    static constexpr QRgb skyBlue = 0xFF0369A1;
    static constexpr QRgb teal = 0xFF0F766E;
    static constexpr QRgb redOrange = 0xFFC2410C;

    // The line of a small chart.
    static constexpr QRgb chartAmber = 0xFFF59E0B;

    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }
    static QColor withOpacity(QRgb argb, double opacity)
    {
        QColor c = QColor::fromRgba(argb);
        c.setAlphaF(float(opacity));
        return c;
    }
    // The colour as a style sheet value.
    static QString css(QRgb argb, double opacity = -1)
    {
        const QColor c = opacity < 0 ? QColor::fromRgba(argb) : withOpacity(argb, opacity);
        return QStringLiteral("rgba(%1,%2,%3,%4)")
            .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    }
};
