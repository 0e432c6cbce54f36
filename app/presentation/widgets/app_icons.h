#pragma once

#include "presentation/theme/app_colors.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QLoggingCategory>
#include <QPainterPath>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcAppIcons)

// Icons by glyph name ("storefront_outlined", "swap_horiz"), drawn from the
// Material Icons face that ships inside the library. A name with "_outlined"
// takes the outlined glyph where the face has one, else the filled glyph of
// its base name; a few newer names map to their nearest glyph; an unknown
// name draws a neutral square and is logged once.
class AppIcons
{
public:
    static constexpr double kDisabledOpacity = 0.45;

    struct Glyph
    {
        char32_t codepoint = 0;
        // The table entry the name resolved to; empty when it did not.
        QString resolvedName;
        // Arrows and chevrons that mean forward or back turn round in right-to-left.
        bool mirrorsInRightToLeft = false;
    };

    // The glyph a name resolves to; codepoint 0 when the name is unknown.
    static Glyph resolve(const QString &name);
    // True when the name resolves and the embedded face draws that codepoint.
    static bool hasGlyph(const QString &name);
    // The icon of name in color at any size; the disabled mode draws it at 45 %.
    // Mirrored glyphs follow direction, by default the application's.
    static QIcon icon(const QString &name, const QColor &color = AppColors::color(AppColors::darkText),
                      Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);
    static QIcon icon(const QString &name, QRgb color, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
    {
        return icon(name, AppColors::color(color), direction);
    }
    // The icon of a filled button: white, and disabled in the disabled text's
    // colour, as the button's text, so it reads on the grey fill.
    static QIcon onFill(const QString &name);

    // The outline of codepoint at kGlyphUnits pixels, with its origin on the
    // baseline; advance and line height of the face at the same size.
    static constexpr qreal kGlyphUnits = 100;
    static QPainterPath glyphPath(char32_t codepoint);
    static qreal glyphAdvance();
    static qreal glyphAscent();
    static qreal glyphDescent();

    // The name of the glyph an unknown name draws.
    static QString fallbackName() { return QStringLiteral("crop_square"); }
    // The number of names in the embedded table.
    static int tableSize();
    // The newer names that map to a glyph of another name.
    static QStringList aliasedNames();
};
