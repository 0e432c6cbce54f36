#include "presentation/theme/app_theme.h"

#include "presentation/theme/readable_placeholders.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/focus_ring_style.h"
#include "presentation/theme/readable_placeholders.h"
#include "presentation/theme/window_style_sheet.h"
#include "presentation/widgets/fields/system_field_style.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTimer>

namespace {
const char *kFaFamily = "peydaFa";
const char *kEnFamily = "peydaEn";
const char *kFontDir = "/usr/share/fonts/truetype/noto/";

struct FontFace
{
    const char *family;
    const char *files[2];
};
// The faces behind the two names, in the order they are tried.
const FontFace kNaskh{"Noto Naskh Arabic", {"NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf"}};
const FontFace kSansArabic{"Noto Sans Arabic", {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"}};
const FontFace kSans{"Noto Sans", {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}};

// A family the system does not list, loaded from its files where they lie in
// a font folder the system does not index.
void loadMissingFamily(const FontFace &face)
{
    if (QFontDatabase::hasFamily(QString::fromLatin1(face.family)))
        return;
    for (const char *file : face.files) {
        const QString path = QString::fromLatin1(kFontDir) + QString::fromLatin1(file);
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
}

void alias(const char *name, std::initializer_list<const FontFace *> faces)
{
    QStringList subs;
    for (const FontFace *face : faces)
        subs << QString::fromLatin1(face->family);
    // Without the font files the system's default family draws the text.
    subs << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont::insertSubstitutions(QString::fromLatin1(name), subs);
}

QString px(double v)
{
    return QString::number(qRound(v)) + QStringLiteral("px");
}

// Style sheets draw whole pixels: 1.25 becomes 1, 1.8 becomes 2.
QString borderCss(const SystemFieldStyle::Border &b)
{
    return QStringLiteral("border: %1px solid %2; border-radius: %3px;")
        .arg(qMax(1, qRound(b.width)))
        .arg(AppColors::css(b.color.rgba()))
        .arg(qRound(b.radius));
}
} // namespace

void AppTheme::applyTo(QApplication &app) const
{
    applyBase(app);
    app.setStyleSheet(styleSheet);
}

void AppTheme::applyTo(QApplication &app, QWidget *window) const
{
    applyBase(app);
    WindowStyleSheet::apply(window, styleSheet);
}

void AppTheme::applyBase(QApplication &app) const
{
    FocusRingStyle::install();
    // Before the style sheet comes: it sets each field's hint colour again.
    ReadablePlaceholders::install(app);
    app.setFont(font);
    app.setPalette(palette);
}

void AppThemes::registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The names resolve to the first family of their list that the system
    // has: asking the system which it has would read the whole font list
    // before the first frame.
    // Persian text falls back to Latin glyphs of Noto Sans, Latin text to Arabic ones.
    alias(kFaFamily, {&kNaskh, &kSansArabic, &kSans});
    alias(kEnFamily, {&kSans, &kSansArabic, &kNaskh});
    // Faces only present as files are looked for once the event loop runs,
    // after the first frame has read the font list anyway.
    if (!QCoreApplication::instance())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        for (const FontFace *face : {&kNaskh, &kSansArabic, &kSans})
            loadMissingFamily(*face);
    });
}

QStringList AppThemes::faceFamilies(const QStringList &families)
{
    QStringList faces;
    for (const QString &family : families) {
        const QStringList substitutes = QFont::substitutes(family);
        faces << (substitutes.isEmpty() ? QStringList{family} : substitutes);
    }
    faces.removeDuplicates();
    return faces;
}

QStringList AppThemes::faceFamilies(const QStringList &families, const QString &text)
{
    const QStringList faces = faceFamilies(families);
    if (faces.isEmpty() || text.isEmpty())
        return faces;
    QList<QFontDatabase::WritingSystem> needed;
    for (const QChar c : text) {
        QFontDatabase::WritingSystem system;
        switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
            continue;
        case QChar::Script_Latin:
            system = QFontDatabase::Latin;
            break;
        case QChar::Script_Arabic:
            system = QFontDatabase::Arabic;
            break;
        default:
            return faces;
        }
        if (!needed.contains(system))
            needed << system;
    }
    const QList<QFontDatabase::WritingSystem> has = QFontDatabase::writingSystems(faces.first());
    for (const QFontDatabase::WritingSystem system : needed) {
        if (!has.contains(system))
            return faces;
    }
    return {faces.first()};
}

QString AppThemes::_getFontFamily(const QLocale &locale)
{
    const QString code = QLocale::languageToCode(locale.language());
    static const QStringList rtlFamily{QStringLiteral("fa"), QStringLiteral("af"),
                                       QStringLiteral("ps"), QStringLiteral("ar")};
    return rtlFamily.contains(code) ? QString::fromLatin1(kFaFamily) : QString::fromLatin1(kEnFamily);
}

AppTheme AppThemes::appTheme(const QLocale &locale)
{
    registerFonts();
    AppTheme theme;
    theme.fontFamily = _getFontFamily(locale);
    theme.font = QFont(theme.fontFamily);
    theme.font.setPixelSize(qRound(AppDimens::current().text14));

    QPalette p;
    const QColor white = AppColors::color(AppColors::white);
    p.setColor(QPalette::Window, AppColors::color(AppColors::pageBackground));
    p.setColor(QPalette::WindowText, AppColors::color(AppColors::darkText));
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::AlternateBase, AppColors::color(AppColors::pageBackground));
    p.setColor(QPalette::Text, AppColors::color(AppColors::darkText));
    p.setColor(QPalette::PlaceholderText, AppColors::color(AppColors::mutedGrey));
    // Plain buttons and menu buttons: dark text on white; the filled ones set their own pair.
    p.setColor(QPalette::Button, white);
    p.setColor(QPalette::ButtonText, AppColors::color(AppColors::darkText));
    p.setColor(QPalette::Highlight, AppColors::color(AppColors::selection));
    p.setColor(QPalette::HighlightedText, AppColors::color(AppColors::darkText));
    p.setColor(QPalette::Link, AppColors::color(AppColors::primaryBlue));
    p.setColor(QPalette::ToolTipBase, white);
    p.setColor(QPalette::ToolTipText, AppColors::color(AppColors::darkText));
    p.setColor(QPalette::Mid, AppColors::color(AppColors::outlineVariant));
    p.setColor(QPalette::Disabled, QPalette::Text, AppColors::color(AppColors::mutedGrey));
    p.setColor(QPalette::Disabled, QPalette::WindowText, AppColors::color(AppColors::mutedGrey));
    // Read-only and disabled controls stay readable: solid greys of 4.5:1 and more.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, AppColors::color(AppColors::disabledText));
    p.setColor(QPalette::Disabled, QPalette::PlaceholderText, AppColors::color(AppColors::mutedGrey));
    p.setColor(QPalette::Disabled, QPalette::Base, AppColors::color(AppColors::pageBackground));
    p.setColor(QPalette::Disabled, QPalette::Button, white);
    theme.palette = p;
    theme.styleSheet = styleSheet();
    return theme;
}

QString AppThemes::styleSheet()
{
    using C = AppColors;
    const AppDimens &d = AppDimens::current();
    QString s;
    // Page and surfaces.
    s += QStringLiteral("QMainWindow, QDialog { background: %1; }\n").arg(C::css(C::pageBackground));
    s += QStringLiteral("QToolTip { background: %1; color: %2; border: 1px solid %3; }\n")
             .arg(C::css(C::white), C::css(C::darkText), C::css(C::outlineVariant));
    // Input fields: outlined through the kit's field borders, inset 14.
    s += QStringLiteral(
             "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QWidget[kitField=\"box\"] {"
             " background: %1; color: %2; %3 padding: 7px 12px; selection-background-color: %4;"
             " selection-color: %2; }\n")
             .arg(C::css(C::white), C::css(C::darkText), borderCss(SystemFieldStyle::border()),
                  C::css(C::selection));
    s += QStringLiteral("QPlainTextEdit, QTextEdit { padding: 10px; }\n");
    s += QStringLiteral(
             "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus,"
             " QWidget[kitField=\"box\"]:focus { %1 }\n")
             .arg(borderCss(SystemFieldStyle::focusedBorder()));
    s += QStringLiteral(
             "QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled,"
             " QWidget[kitField=\"box\"]:disabled { %1 color: %2; background: %3; }\n")
             // A locked value stays readable: normal text on a tinted ground.
             .arg(borderCss(SystemFieldStyle::disabledBorder()), C::css(C::darkText), C::css(C::pageBackground));
    s += QStringLiteral("QWidget[kitError=\"true\"] { %1 }\n"
                        "QWidget[kitError=\"true\"]:focus { %2 }\n")
             .arg(borderCss(SystemFieldStyle::errorBorder()), borderCss(SystemFieldStyle::focusedErrorBorder()));
    s += QStringLiteral("QComboBox { padding: 4px 12px; min-height: %1; }\n"
                        "QComboBox::drop-down { border: none; width: 24px; }\n"
                        // The kit's drop-down draws its own chevron.
                        "QComboBox[kitNamedByLabel=\"true\"]::down-arrow { image: none; }\n")
             .arg(px(d.space32));
    s += QStringLiteral("QComboBox QAbstractItemView { background: %1; color: %2; font-weight: 600;"
                        " selection-background-color: %3; outline: none; }\n")
             .arg(C::css(C::white), C::css(C::darkText), C::css(C::lightBlue, 0.08));
    // Field captions and hints.
    s += QStringLiteral("QLabel[kitText=\"fieldLabel\"] { color: %1; font-size: 14px; font-weight: 600; }\n")
             .arg(C::css(C::darkGrey));
    s += QStringLiteral("QLabel[kitText=\"fieldLabel\"][focused=\"true\"] { color: %1; font-size: 13px;"
                        " font-weight: 700; }\n")
             .arg(C::css(C::primaryBlue));
    s += QStringLiteral("QLabel[kitText=\"selectValue\"] { color: %1; font-size: 15px; font-weight: 700;"
                        " background: transparent; border: none; padding: 0; }\n"
                        "QLabel[kitText=\"selectValue\"][empty=\"true\"] { color: %2; font-weight: 500; }\n")
             .arg(C::css(C::darkText), C::css(C::mutedGrey));
    s += QStringLiteral("QLabel[kitText=\"sectionHeader\"] { color: %1; font-weight: 800; font-size: %2; }\n")
             .arg(C::css(C::darkText), px(d.text16));
    s += QStringLiteral("QLabel[kitText=\"title15\"] { color: %1; font-weight: 800; font-size: 15px; }\n"
                        "QLabel[kitText=\"subtitle12\"] { color: %2; font-size: 12px; }\n"
                        "QLabel[kitText=\"muted\"] { color: %2; }\n"
                        "QLabel[kitText=\"body\"] { color: %1; font-size: 14px; font-weight: 600; }\n"
                        "QLabel[kitText=\"slate\"] { color: %2; font-size: 15px; }\n")
             .arg(C::css(C::darkText), C::css(C::mutedGrey));
    // Buttons by ButtonType; corners of the large radius, no inset.
    const QString radius = px(d.space24);
    s += QStringLiteral("QPushButton[buttonType=\"greenFill\"] { background: %1; color: %2; border: none;"
                        " border-radius: %3; padding: 0; font-weight: 700; }\n"
                        "QPushButton[buttonType=\"greenFill\"]:disabled { background: %4; color: %5; }\n")
             .arg(C::css(C::lightBlue), C::css(C::white), radius, C::css(C::disabledFill), C::css(C::disabledText));
    s += QStringLiteral("QPushButton[buttonType=\"greenOutline\"] { background: %1; color: %2;"
                        " border: 1px solid %3; border-radius: %4; padding: 0; font-weight: 700; }\n"
                        "QPushButton[buttonType=\"greenOutline\"]:disabled { color: %5; border-color: %6; }\n")
             .arg(C::css(C::white), C::css(C::primaryBlue), C::css(C::lightBlue), radius,
                  C::css(C::disabledText), C::css(C::outlineVariant));
    s += QStringLiteral("QPushButton[buttonType=\"redOutline\"] { background: %1; color: %2;"
                        " border: 1px solid %2; border-radius: %3; padding: 0; font-weight: 700; }\n"
                        "QPushButton[buttonType=\"redOutline\"]:disabled { color: %4; border-color: %5; }\n")
             .arg(C::css(C::white), C::css(C::red), radius, C::css(C::disabledText), C::css(C::outlineVariant));
    // The keyboard focus on a rounded button: a ring instead of a square frame, in
    // the focus colour on a white button and in the dark one on a filled button.
    s += QStringLiteral("QPushButton[buttonType=\"greenOutline\"]:focus, QPushButton[buttonType=\"redOutline\"]:focus,"
                        " QPushButton[kitButton=\"outlined\"]:focus { outline: none; border: 2px solid %1; }\n"
                        "QPushButton[buttonType=\"greenFill\"]:focus, QPushButton[kitButton=\"filled\"]:focus"
                        " { outline: none; border: 2px solid %2; }\n")
             .arg(C::css(C::primaryBlue), C::css(C::focusOnFill));
    // Tool buttons show the focus too: a ring, white on the blue bars.
    s += focusRing(QStringLiteral("QToolButton"));
    s += focusRing(QStringLiteral("CustomAppBar QToolButton"), 8, C::white);
    // A text button on a blue bar (a page's Done): white, its ring white too.
    s += QStringLiteral("CustomAppBar QPushButton[kitButton=\"text\"], CustomAppBar QPushButton[kitButton=\"text\"]:disabled"
                        " { color: %1; }\n"
                        "CustomAppBar QPushButton[kitButton=\"text\"]:focus { border-color: %1; }\n")
             .arg(C::css(C::white));
    s += focusRing(QStringLiteral("QCheckBox"), 6);
    s += focusRing(QStringLiteral("QRadioButton"), 6);
    // Buttons in a form's toolbar: as high as the row, as wide as their text.
    s += QStringLiteral("QPushButton[kitToolbar=\"true\"] { padding: 0 16px; border-radius: 17px; }\n");
    // Text buttons (dialogs, retry, clear).
    s += QStringLiteral("QPushButton[kitButton=\"text\"] { background: transparent; color: %1; border: none;"
                        " padding: 8px 12px; font-weight: 600; }\n")
             .arg(C::css(C::primaryBlue));
    s += QStringLiteral("QPushButton[kitButton=\"filled\"] { background: %1; color: %2; border: none;"
                        " border-radius: 20px; padding: 10px 20px; font-weight: 600; }\n"
                        "QPushButton[kitButton=\"outlined\"] { background: %2; color: %3; border: 1px solid %4;"
                        " border-radius: 20px; padding: 10px 20px; font-weight: 600; }\n"
                        // Disabled: solid greys that still read, not the look of a button to press.
                        "QPushButton[kitButton=\"filled\"]:disabled { background: %5; color: %6; }\n"
                        "QPushButton[kitButton=\"text\"]:disabled { color: %6; }\n")
             .arg(C::css(C::lightBlue), C::css(C::white), C::css(C::primaryBlue), C::css(C::lightSlate),
                  C::css(C::disabledFill), C::css(C::disabledText));
    // Chips.
    s += QStringLiteral("QPushButton[kitChip=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
                        " border-radius: 10px; padding: 8px 10px; font-size: %4; font-weight: 700; }\n"
                        "QPushButton[kitChip=\"true\"][selected=\"true\"] { background: %5;"
                        " border: 2px solid %6; }\n"
                        "QPushButton[kitChip=\"true\"]:disabled { color: %7; }\n")
             .arg(C::css(C::white), C::css(C::darkText), C::css(C::paleGrey), px(d.text12),
                  C::css(C::lightBlue, 0.2), C::css(C::primaryBlue), C::css(C::disabledText));
    // The keyboard focus on chips, text buttons and switches drawn as check boxes.
    // A chip's focus in the dark ring, apart from the blue of a chosen chip
    // (a pixel wider there, so it reads against the blue too); the chip keeps its size.
    s += QStringLiteral("QPushButton[kitChip=\"true\"]:focus { outline: none; border: 2px solid %2; padding: 7px 9px; }\n"
                        "QPushButton[kitChip=\"true\"][selected=\"true\"]:focus { border: 3px solid %2; padding: 7px 9px; }\n"
                        "QPushButton[kitButton=\"text\"]:focus { outline: none; border: 2px solid %1;"
                        " border-radius: 8px; padding: 6px 10px; }\n"
                        "QCheckBox[kitSwitch=\"true\"]:focus { outline: none; border: 2px solid %1;"
                        " border-radius: 12px; }\n"
                        "QWidget#accordionHeader { border: 2px solid transparent; border-radius: 12px; }\n"
                        "QWidget#accordionHeader:focus { border: 2px solid %1; }\n"
                        "QFrame[kitCard=\"tile\"]:focus { border: 2px solid %1; }\n")
             .arg(C::css(C::primaryBlue), C::css(C::focusOnFill));
    // A toolbar button that shows its key under its label: the label moves up.
    s += QStringLiteral("QPushButton[kitShortcut=\"true\"], QPushButton[kitShortcut=\"true\"]:focus"
                        " { padding-top: 0; padding-bottom: 12px; }\n");
    // Cards and tiles.
    s += QStringLiteral("QFrame[kitCard=\"tile\"] { background: %1; border: 1px solid %2; border-radius: %3; }\n"
                        "QFrame[kitCard=\"section\"] { background: %1; border: 1px solid %4; border-radius: 14px; }\n"
                        "QFrame[kitCard=\"accordion\"] { background: %1; border: none; border-radius: 12px; }\n"
                        "QFrame[kitCard] QLabel { border: none; background: transparent; }\n")
             .arg(C::css(C::white), C::css(C::mutedGrey, 0.2), px(d.space12), C::css(C::paleBlue));
    // Switches are check boxes drawn as a track.
    s += QStringLiteral("QCheckBox[kitSwitch=\"true\"]::indicator { width: 36px; height: 20px; border-radius: 10px;"
                        " background: %1; }\n"
                        "QCheckBox[kitSwitch=\"true\"]::indicator:checked { background: %2; }\n")
             .arg(C::css(C::outlineVariant), C::css(C::lightBlue));
    // Dividers, progress, scroll areas.
    s += QStringLiteral("QFrame[kitDivider=\"true\"] { background: %1; max-height: 1px; min-height: 1px;"
                        " border: none; }\n")
             .arg(C::css(C::outlineVariant));
    s += QStringLiteral("QProgressBar { border: none; background: %1; } QProgressBar::chunk { background: %2; }\n")
             .arg(C::css(C::paleBlue), C::css(C::lightBlue));
    s += QStringLiteral("QScrollArea { background: transparent; border: none; }\n"
                        "QScrollArea > QWidget > QWidget { background: transparent; }\n");
    // Scroll bars: a thin rounded thumb on a clear track, no arrow buttons.
    s += QStringLiteral("QScrollBar:vertical { background: transparent; border: none; width: 8px; margin: 2px 0; }\n"
                        "QScrollBar:horizontal { background: transparent; border: none; height: 8px; margin: 0 2px; }\n"
                        "QScrollBar::handle { background: %1; border-radius: 3px; }\n"
                        "QScrollBar::handle:vertical { min-height: 32px; margin: 0 1px; }\n"
                        "QScrollBar::handle:horizontal { min-width: 32px; margin: 1px 0; }\n"
                        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %2; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none;"
                        " background: none; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
                        "QAbstractScrollArea::corner { background: transparent; border: none; }\n")
             .arg(C::css(C::lightSlate, 0.55), C::css(C::mutedGrey));
    return s;
}

QString AppThemes::focusRing(const QString &selector, int radius, QRgb color)
{
    return QStringLiteral("%1:focus { outline: none; border: 2px solid %2; border-radius: %3px; }\n")
        .arg(selector, AppColors::css(color))
        .arg(radius);
}

QString AppThemes::barButtonSheet()
{
    return QStringLiteral("QToolButton { border: none; background: transparent; }"
                          " QToolButton::menu-indicator { image: none; }\n")
        + focusRing(QStringLiteral("QToolButton"), 8, AppColors::white);
}
