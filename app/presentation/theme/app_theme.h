#pragma once

#include "presentation/theme/app_colors.h"

#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

// The light theme of the application: palette, base font and the style sheet
// every kit widget is drawn with.
struct AppTheme
{
    QString fontFamily;
    QFont font;
    QPalette palette;
    QString styleSheet;

    // Puts the theme on the whole application.
    void applyTo(QApplication &app) const;
    // The same, the style sheet on the program's window (WindowStyleSheet).
    void applyTo(QApplication &app, QWidget *window) const;
    // The font and palette alone, for a start that sets the style sheet later.
    void applyBase(QApplication &app) const;
};

class AppThemes
{
public:
    // A new theme on every call; only the font family depends on the language.
    static AppTheme appTheme(const QLocale &locale);

    // Makes "peydaFa" and "peydaEn" resolve to installed fonts. Idempotent.
    static void registerFonts();

    static QString fontFamilyFor(const QLocale &locale) { return _getFontFamily(locale); }

    // The keyboard focus ring for a widget that brings its own style sheet
    // (which the application's focus rules no longer reach): a style sheet
    // rule for selector, to append to it. White on the blue bars.
    static QString focusRing(const QString &selector, int radius = 8, QRgb color = AppColors::primaryBlue);
    // An icon button on a blue bar: no frame, no menu arrow, a white focus ring.
    static QString barButtonSheet();

    // The families with each of the two names replaced by the faces it stands
    // for, in their order. A font that names the faces resolves at its first
    // match; one that names "peydaFa" or "peydaEn" first asks the system for
    // fonts like a family it does not have (a full sort of the font list).
    static QStringList faceFamilies(const QStringList &families);
    // The same for a font that draws only the given text: the first face
    // alone where it has the text's writing systems. A font that names more
    // than one family looks up their fallbacks (another sort of the font list)
    // before it draws anything; one family looks them up on a missing glyph.
    static QStringList faceFamilies(const QStringList &families, const QString &text);

private:
    static QString _getFontFamily(const QLocale &locale);
    static QString styleSheet();
};
