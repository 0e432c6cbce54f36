/*
 * Resolves icon names to codepoints and builds icons that draw the matching glyph of an embedded
 * font. A name goes through the codepoint table, the outlined variants and the aliases; the
 * resulting codepoint, colour and mirroring flag are handed to a GlyphIconEngine. Glyph outlines
 * and metrics come from the same font at one fixed size. The table and the font are loaded on
 * first use and kept for the life of the program, and a codepoint of 0 stands for an unresolved
 * name throughout.
 */
#include "presentation/widgets/app_icons.h"

#include "presentation/widgets/glyph_icon_engine.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QSet>

Q_LOGGING_CATEGORY(lcAppIcons, "norvalt.kit.icons")

namespace {
const QString kFontResource = QStringLiteral(":/kit/icons/MaterialIcons-Regular.ttf");
const QString kTableResource = QStringLiteral(":/kit/icons/material_icons.codepoints");
const QString kOutlinedSuffix = QStringLiteral("_outlined");

// Newer icon-set names the embedded table lacks, with the nearest glyph it has.
const QHash<QString, QString> &iconAliases()
{
    // Consulted after the table, so a name the table holds itself is not redirected. A target must
    // be a table name, or the alias resolves to nothing.
    static const QHash<QString, QString> aliases{
        {QStringLiteral("lists"), QStringLiteral("list")},
        {QStringLiteral("money_bag"), QStringLiteral("savings")},
        {QStringLiteral("universal_currency_alt"), QStringLiteral("currency_exchange")},
        {QStringLiteral("partner_exchange"), QStringLiteral("handshake")},
        {QStringLiteral("contract"), QStringLiteral("description")},
        {QStringLiteral("contract_edit"), QStringLiteral("edit_note")},
        {QStringLiteral("person_cancel"), QStringLiteral("person_off")},
        {QStringLiteral("finance"), QStringLiteral("query_stats")},
        {QStringLiteral("finance_chip"), QStringLiteral("show_chart")},
        {QStringLiteral("shield_person"), QStringLiteral("admin_panel_settings")},
        {QStringLiteral("passkey"), QStringLiteral("key")},
        {QStringLiteral("search_insights"), QStringLiteral("manage_search")},
        {QStringLiteral("package_2"), QStringLiteral("inventory_2")},
        {QStringLiteral("stacks"), QStringLiteral("layers")},
        {QStringLiteral("chevron_forward"), QStringLiteral("chevron_right")},
        {QStringLiteral("chevron_backward"), QStringLiteral("chevron_left")},
        {QStringLiteral("arrow_back_2"), QStringLiteral("arrow_left")},
        {QStringLiteral("arrow_forward_2"), QStringLiteral("arrow_right")},
        {QStringLiteral("captive_portal"), QStringLiteral("language")},
        {QStringLiteral("mail_lock"), QStringLiteral("lock")},
        {QStringLiteral("receipt_long_off"), QStringLiteral("receipt_long")},
        {QStringLiteral("deployed_code"), QStringLiteral("view_in_ar")},
    };
    return aliases;
}

// Glyphs whose meaning is forward or back.
bool iconMirrors(const QString &resolved)
{
    // Compared with the resolved name, so an alias needs no entry of its own: "chevron_forward" is
    // covered by "chevron_right".
    static const QSet<QString> mirrored{
        QStringLiteral("arrow_back"),         QStringLiteral("arrow_forward"),
        QStringLiteral("arrow_back_ios"),     QStringLiteral("arrow_back_ios_new"),
        QStringLiteral("arrow_forward_ios"),  QStringLiteral("arrow_left"),
        QStringLiteral("arrow_right"),        QStringLiteral("arrow_right_alt"),
        QStringLiteral("chevron_left"),       QStringLiteral("chevron_right"),
        QStringLiteral("navigate_before"),    QStringLiteral("navigate_next"),
        QStringLiteral("keyboard_arrow_left"), QStringLiteral("keyboard_arrow_right"),
        QStringLiteral("keyboard_backspace"), QStringLiteral("east"),
        QStringLiteral("west"),               QStringLiteral("first_page"),
        QStringLiteral("last_page"),
    };
    return mirrored.contains(resolved);
}

// Parses lines of a name, a space and a hexadecimal codepoint: "name e5c4" is stored as 0xE5C4. If
// the resource cannot be opened the table stays empty for the whole run, and then the fallback
// name does not resolve either.
const QHash<QString, char32_t> &iconTable()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> out;
        QFile file(kTableResource);
        if (!file.open(QIODevice::ReadOnly)) {
            qCCritical(lcAppIcons) << "icon codepoint table missing from the resources";
            return out;
        }
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const int space = int(line.indexOf(' '));
            // Skips lines without a space, such as the empty one after the last line break, and
            // lines whose name would be empty.
            if (space <= 0)
                continue;
            bool ok = false;
            const uint codepoint = line.mid(space + 1).trimmed().toUInt(&ok, 16);
            if (ok)
                out.insert(QString::fromLatin1(line.left(space)), char32_t(codepoint));
        }
        return out;
    }();
    return table;
}

// A missing resource leaves an invalid QRawFont, which is why the callers test isValid before
// using it.
const QRawFont &iconFace()
{
    static const QRawFont face = [] {
        QFile file(kFontResource);
        if (!file.open(QIODevice::ReadOnly)) {
            qCCritical(lcAppIcons) << "icon font missing from the resources";
            return QRawFont();
        }
        // Loaded at kGlyphUnits pixels so that outlines, ascent and descent share one scale.
        return QRawFont(file.readAll(), AppIcons::kGlyphUnits);
    }();
    return face;
}

// Tries the exact name first, then the looser matches. "storefront_outlined" is looked up as it
// is, then as "storefront_outline", then as "storefront"; "lists_outlined" finds its glyph through
// the alias of "lists", since the suffix is removed before the aliases are searched. An empty
// string means that nothing matched.
QString resolvedIconName(const QString &name)
{
    const QHash<QString, char32_t> &table = iconTable();
    if (table.contains(name))
        return name;
    QString base = name;
    if (name.endsWith(kOutlinedSuffix)) {
        base.chop(kOutlinedSuffix.size());
        // The face names some outlined glyphs "_outline".
        const QString outline = base + QStringLiteral("_outline");
        if (table.contains(outline))
            return outline;
        if (table.contains(base))
            return base;
    }
    const QString alias = iconAliases().value(base);
    if (!alias.isEmpty() && table.contains(alias))
        return alias;
    return QString();
}
} // namespace

AppIcons::Glyph AppIcons::resolve(const QString &name)
{
    Glyph glyph;
    glyph.resolvedName = resolvedIconName(name);
    if (glyph.resolvedName.isEmpty())
        return glyph;
    glyph.codepoint = iconTable().value(glyph.resolvedName);
    glyph.mirrorsInRightToLeft = iconMirrors(glyph.resolvedName);
    return glyph;
}

bool AppIcons::hasGlyph(const QString &name)
{
    const Glyph glyph = resolve(name);
    // The table and the font are separate resources, so a name can resolve to a codepoint that the
    // face does not draw.
    return glyph.codepoint != 0 && iconFace().isValid() && iconFace().supportsCharacter(uint(glyph.codepoint));
}

QIcon AppIcons::icon(const QString &name, const QColor &color, Qt::LayoutDirection direction)
{
    Glyph glyph = resolve(name);
    if (glyph.codepoint == 0) {
        // The set remembers reported names so that an icon rebuilt many times logs one warning.
        // The mutex guards it when icons are asked for on several threads.
        static QMutex mutex;
        static QSet<QString> logged;
        {
            QMutexLocker lock(&mutex);
            if (!logged.contains(name)) {
                logged.insert(name);
                qCWarning(lcAppIcons) << "unknown icon name" << name;
            }
        }
        glyph = resolve(fallbackName());
    }
    // The engine gets the name that was asked for, even when it draws the fallback glyph. QIcon
    // takes ownership of the engine.
    return QIcon(new GlyphIconEngine(name, glyph.codepoint, color, glyph.mirrorsInRightToLeft, direction));
}

QIcon AppIcons::onFill(const QString &name)
{
    Glyph glyph = resolve(name);
    // Left to icon so that the warning and the fallback square are handled in one place. That path
    // does not set the disabled colour.
    if (glyph.codepoint == 0)
        return icon(name, AppColors::white);
    auto *engine = new GlyphIconEngine(name, glyph.codepoint, AppColors::color(AppColors::white),
                                       glyph.mirrorsInRightToLeft, Qt::LayoutDirectionAuto);
    engine->setDisabledColor(AppColors::color(AppColors::disabledText));
    return QIcon(engine);
}

// Outlines are cached by codepoint. An empty path is cached too, so a codepoint without a glyph is
// looked up in the font once.
QPainterPath AppIcons::glyphPath(char32_t codepoint)
{
    static QHash<char32_t, QPainterPath> paths;
    const auto found = paths.constFind(codepoint);
    if (found != paths.constEnd())
        return *found;
    QPainterPath path;
    const QRawFont &face = iconFace();
    if (face.isValid()) {
        const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(&codepoint, 1));
        // Glyph index 0 is the font's mark for a missing character; its outline is not used and
        // the path stays empty.
        if (!glyphs.isEmpty() && glyphs.first() != 0)
            path = face.pathForGlyph(glyphs.first());
    }
    paths.insert(codepoint, path);
    return path;
}

qreal AppIcons::glyphAdvance()
{
    // Every glyph of the face is one em wide.
    return kGlyphUnits;
}

qreal AppIcons::glyphAscent()
{
    // Without a valid face the ascent is 100 and the descent 0, so the line height is still one em
    // and not zero.
    return iconFace().isValid() ? iconFace().ascent() : kGlyphUnits;
}

qreal AppIcons::glyphDescent()
{
    return iconFace().isValid() ? iconFace().descent() : 0;
}

int AppIcons::tableSize()
{
    return int(iconTable().size());
}

QStringList AppIcons::aliasedNames()
{
    QStringList names = iconAliases().keys();
    // QHash gives its keys in no fixed order; sorting makes the list the same on each run.
    names.sort();
    return names;
}
