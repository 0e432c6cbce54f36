#!/usr/bin/env python3
"""Generates AppLocalizations from the key tables app_<code>.json.

Each table maps a key to its text; "@key" entries of the template table give
the placeholders of a text ({"placeholders": {name: {"type": "int"|"String"}}}).
Any missing or extra key, or a translation that drops a placeholder or names an
unknown one, is an error: the generator exits non-zero and writes nothing.

Usage: gen_l10n.py --output-dir DIR [--template en] app_en.json app_fa.json ...
"""

import argparse
import json
import os
import re
import sys

PLACEHOLDER_RE = re.compile(r"\{([A-Za-z_][A-Za-z0-9_]*)\}")
IDENT_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
FILE_RE = re.compile(r"app_([a-z]{2,3})\.json\Z")

PARAM_TYPES = {"int": "int", "String": "const QString &"}

CPP_WORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr
constinit const_cast continue co_await co_return co_yield decltype default
delete do double dynamic_cast else enum explicit export extern false float for
friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq
signals slots emit foreach forever
""".split())

# Members of AppLocalizations that are not keys.
RESERVED_MEMBERS = {
    "of", "setCurrentLocale", "isSupported", "keyCount", "keyName", "text",
    "textAt", "texts", "localeName", "AppLocalizations",
}

MAX_ERRORS_SHOWN = 40


class Problems:
    def __init__(self):
        self.items = []

    def add(self, message):
        self.items.append(message)

    def __bool__(self):
        return bool(self.items)


def load_table(path, problems):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        problems.add(f"{path}: cannot read the table: {e}")
        return None
    if not isinstance(data, dict):
        problems.add(f"{path}: the table is not a JSON object")
        return None
    return data


def split_table(code, data, problems):
    """Returns (texts, metadata) of one table, reporting malformed entries."""
    texts, meta = {}, {}
    for key, value in data.items():
        if key.startswith("@"):
            meta[key[1:]] = value
            continue
        if not isinstance(value, str):
            problems.add(f"[{code}] {key}: the text is not a string")
            continue
        if any(0xD800 <= ord(c) <= 0xDFFF for c in value):
            problems.add(f"[{code}] {key}: the text holds a lone surrogate")
            continue
        texts[key] = value
    return texts, meta


def read_placeholders(key, meta, problems):
    """Ordered [(name, type)] of a key from its template metadata."""
    if not isinstance(meta, dict):
        problems.add(f"@{key}: the metadata is not an object")
        return []
    holders = meta.get("placeholders", {})
    if not isinstance(holders, dict):
        problems.add(f"@{key}: \"placeholders\" is not an object")
        return []
    result = []
    for name, spec in holders.items():
        kind = spec.get("type") if isinstance(spec, dict) else None
        if not IDENT_RE.match(name) or name in CPP_WORDS:
            problems.add(f"@{key}: placeholder name \"{name}\" is not usable as a parameter")
        elif kind not in PARAM_TYPES:
            problems.add(f"@{key}: placeholder \"{name}\" has type {kind!r}; "
                         f"expected one of {', '.join(sorted(PARAM_TYPES))}")
        else:
            result.append((name, kind))
    return result


def validate(tables, template, problems):
    """Checks every table against the template; returns (keys, placeholders)."""
    tmpl_texts, tmpl_meta = tables[template]
    keys = list(tmpl_texts)

    for key in keys:
        if not IDENT_RE.match(key) or key in CPP_WORDS or key in RESERVED_MEMBERS:
            problems.add(f"key \"{key}\" cannot be a member name")

    placeholders = {}
    for key, meta in tmpl_meta.items():
        if key not in tmpl_texts:
            problems.add(f"[{template}] @{key}: metadata for a key that has no text")
            continue
        holders = read_placeholders(key, meta, problems)
        if holders:
            placeholders[key] = holders

    for code, (texts, meta) in tables.items():
        missing = [k for k in keys if k not in texts]
        extra = [k for k in texts if k not in tmpl_texts]
        for k in missing:
            problems.add(f"[{code}] missing key: {k}")
        for k in extra:
            problems.add(f"[{code}] extra key not in the {template} table: {k}")
        if code != template:
            for key, m in meta.items():
                if key not in tmpl_meta or m != tmpl_meta[key]:
                    problems.add(f"[{code}] @{key}: metadata differs from the {template} table")
        for key in keys:
            if key not in texts:
                continue
            expected = {name for name, _ in placeholders.get(key, [])}
            found = set(PLACEHOLDER_RE.findall(texts[key]))
            for name in sorted(expected - found):
                problems.add(f"[{code}] {key}: placeholder {{{name}}} is missing")
            for name in sorted(found - expected):
                problems.add(f"[{code}] {key}: unknown placeholder {{{name}}}")
    return keys, placeholders


def cpp_u16(text):
    """A char16_t literal body of text and its length in UTF-16 units."""
    out, units = [], 0
    for c in text:
        o = ord(c)
        units += 2 if o > 0xFFFF else 1
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "?":
            out.append("\\?")  # never part of a trigraph
        elif 0x20 <= o < 0x7F:
            out.append(c)
        elif o < 0xA0:
            out.append("\\%03o" % o)
        elif o <= 0xFFFF:
            out.append("\\u%04X" % o)
        else:
            out.append("\\U%08X" % o)
    return "".join(out), units


def class_name(code):
    return "AppLocalizations" + code[:1].upper() + code[1:]


def signature(key, holders):
    params = ", ".join(f"{PARAM_TYPES[kind]}{name}" if PARAM_TYPES[kind].endswith("&")
                       else f"{PARAM_TYPES[kind]} {name}" for name, kind in holders)
    return f"{key}({params}) const"


HEADER_TOP = """\
// Generated by tools/l10n_gen/gen_l10n.py from app/l10n/app_*.json. Do not edit.
#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

struct AppLocalizationsText;

// A catalogue was asked for a language that has none.
class LocalizationError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The message catalogue: one member per text key. Catalogues hold only
// constant texts; the concrete ones differ only in their text table.
class AppLocalizations
{
public:
    virtual ~AppLocalizations() = default;

    // The language code of this catalogue ("en", "fa", ...).
    virtual QString localeName() const = 0;

    // The catalogue of the current language: English until setCurrentLocale
    // picks another. The reference stays valid for the life of the program.
    static const AppLocalizations &of();
    // Makes the catalogue of code's language current. Throws LocalizationError
    // for an unsupported language and leaves the current one in place.
    static void setCurrentLocale(const QString &code);
    // True when code's language has a catalogue; script and country are ignored.
    static bool isSupported(const QString &code);

    // Every key by name, for checks over the whole table.
    static int keyCount();
    static const char *keyName(int index);
    // The raw text of key, placeholders still in braces; null for an unknown key.
    QString text(const char *key) const;

"""

HEADER_BOTTOM = """
protected:
    AppLocalizations() = default;
    // The text table and the one string its entries lie in, so the tables
    // hold no pointers to fix up when the library loads.
    virtual const AppLocalizationsText *texts() const = 0;
    virtual const char16_t *textBlob() const = 0;

private:
    QString textAt(int index) const;
};
"""

SOURCE_TOP = """\
// Generated by tools/l10n_gen/gen_l10n.py from app/l10n/app_*.json. Do not edit.
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"

#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

struct AppLocalizationsText
{
    quint32 offset; // in UTF-16 units, into the catalogue's text blob
    quint32 size;
};

namespace {

"""

SOURCE_HELPERS = """
using Placeholder = std::pair<QStringView, QString>;

// One pass over the pattern, so an inserted value is never scanned again.
[[maybe_unused]] QString fillPlaceholders(const QString &pattern, std::initializer_list<Placeholder> values)
{
    QString out;
    out.reserve(pattern.size() + 16);
    const QStringView view(pattern);
    qsizetype i = 0;
    while (i < view.size()) {
        if (view[i] == u'{') {
            const qsizetype close = view.indexOf(u'}', i + 1);
            if (close > i) {
                const QStringView name = view.sliced(i + 1, close - i - 1);
                const auto hit = std::find_if(values.begin(), values.end(),
                                              [&](const Placeholder &p) { return p.first == name; });
                if (hit != values.end()) {
                    out += hit->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += view[i];
        ++i;
    }
    return out;
}

// Integers go in ungrouped, in the digits of the catalogue's language (never
// the machine's), as the amounts beside them are.
[[maybe_unused]] QString plain(const QString &language, int value)
{
    QLocale locale(LocalizationScope::formattingLocaleFor(language));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString languageCode(const QString &locale)
{
    return QLocale::languageToCode(QLocale(locale).language());
}

"""


def generate(keys, placeholders, tables, codes, template):
    index = {k: i for i, k in enumerate(keys)}
    tmpl_texts = tables[template][0]

    h = [HEADER_TOP]
    for key in keys:
        h.append(f"    // {json.dumps(tmpl_texts[key], ensure_ascii=False)}\n")
        h.append(f"    QString {signature(key, placeholders.get(key, []))};\n")
    h.append(HEADER_BOTTOM)
    for code in codes:
        h.append(f"""
class {class_name(code)} final : public AppLocalizations
{{
public:
    QString localeName() const override;

protected:
    const AppLocalizationsText *texts() const override;
    const char16_t *textBlob() const override;
}};
""")
    h.append("""
// A new catalogue for locale's language (script and country are ignored).
// Throws LocalizationError for an unsupported language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &locale);
""")

    s = [SOURCE_TOP]
    s.append("enum Key : int {\n")
    for key in keys:
        s.append(f"    k_{key},\n")
    s.append("    KeyCount\n};\n\n")
    # Names and texts lie in single strings with offset tables: no pointer
    # in them needs fixing up when the library loads.
    s.append("const char kKeyNameBlob[] =\n")
    at, name_at = 0, []
    for key in keys:
        s.append(f'    "{key}\\0"\n')
        name_at.append(at)
        at += len(key) + 1
    s.append("    ;\n\nconst quint32 kKeyNameAt[KeyCount] = {\n")
    for i in range(0, len(name_at), 16):
        s.append("    " + ", ".join(str(v) for v in name_at[i:i + 16]) + ",\n")
    s.append("};\n\nconst char *keyNameAt(int index)\n{\n    return kKeyNameBlob + kKeyNameAt[index];\n}\n")
    s.append("\n// Key indices in strcmp order of their names.\nconst int kByName[KeyCount] = {\n")
    by_name = sorted(keys, key=lambda k: k.encode("ascii"))
    for i in range(0, len(by_name), 16):
        s.append("    " + ", ".join(str(index[k]) for k in by_name[i:i + 16]) + ",\n")
    s.append("};\n")
    for code in codes:
        texts = tables[code][0]
        entries, at = [], 0
        s.append(f"\nconst char16_t kBlob_{code}[] =\n")
        for key in keys:
            body, units = cpp_u16(texts[key])
            s.append(f'    u"{body}"\n')
            entries.append((at, units))
            at += units
        s.append("    ;\n")
        s.append(f"\nconst AppLocalizationsText kTexts_{code}[KeyCount] = {{\n")
        for i in range(0, len(entries), 8):
            s.append("    " + " ".join(f"{{{o}, {n}}}," for o, n in entries[i:i + 8]) + "\n")
        s.append("};\n")
    s.append(SOURCE_HELPERS)
    s.append("struct Catalogue\n{\n    const char16_t *code;\n    const AppLocalizations *shared;\n"
             "    std::unique_ptr<AppLocalizations> (*create)();\n};\n\n")
    for code in codes:
        s.append(f"const {class_name(code)} kShared_{code};\n")
    s.append("\n// Tested in this order.\nconst Catalogue kCatalogues[] = {\n")
    for code in codes:
        cls = class_name(code)
        s.append(f'    {{u"{code}", &kShared_{code},\n'
                 f"     []() -> std::unique_ptr<AppLocalizations> {{ return std::make_unique<{cls}>(); }}}},\n")
    s.append("""};

const AppLocalizations *g_current = &kShared_%s;

const Catalogue *findCatalogue(const QString &locale)
{
    const QString code = languageCode(locale);
    for (const Catalogue &c : kCatalogues) {
        if (code == QStringView(c.code))
            return &c;
    }
    return nullptr;
}

const Catalogue &requireCatalogue(const QString &locale)
{
    if (const Catalogue *c = findCatalogue(locale))
        return *c;
    throw LocalizationError(
        QStringLiteral("The AppLocalizations delegate failed to load the unsupported locale \\"%%1\\". "
                       "This is a fault in the generation of the localisation catalogues.")
            .arg(locale)
            .toStdString());
}

} // namespace

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &locale)
{
    return requireCatalogue(locale).create();
}

const AppLocalizations &AppLocalizations::of()
{
    return *g_current;
}

void AppLocalizations::setCurrentLocale(const QString &code)
{
    g_current = requireCatalogue(code).shared;
}

bool AppLocalizations::isSupported(const QString &code)
{
    return findCatalogue(code) != nullptr;
}

int AppLocalizations::keyCount()
{
    return KeyCount;
}

const char *AppLocalizations::keyName(int index)
{
    return index >= 0 && index < KeyCount ? keyNameAt(index) : nullptr;
}

QString AppLocalizations::text(const char *key) const
{
    const auto *end = kByName + KeyCount;
    const auto *hit = std::lower_bound(kByName, end, key, [](int i, const char *k) {
        return std::strcmp(keyNameAt(i), k) < 0;
    });
    if (hit == end || std::strcmp(keyNameAt(*hit), key) != 0)
        return {};
    return textAt(*hit);
}

QString AppLocalizations::textAt(int index) const
{
    const AppLocalizationsText &t = texts()[index];
    // The tables live for the whole program, so the strings can share them.
    return QString::fromRawData(reinterpret_cast<const QChar *>(textBlob() + t.offset), qsizetype(t.size));
}
""" % template)
    for code in codes:
        cls = class_name(code)
        s.append(f"""
QString {cls}::localeName() const
{{
    return QStringLiteral("{code}");
}}

const AppLocalizationsText *{cls}::texts() const
{{
    return kTexts_{code};
}}

const char16_t *{cls}::textBlob() const
{{
    return kBlob_{code};
}}
""")
    s.append("\n")
    for key in keys:
        holders = placeholders.get(key)
        s.append(f"QString AppLocalizations::{signature(key, holders or [])}\n{{\n")
        if not holders:
            s.append(f"    return textAt(k_{key});\n}}\n\n")
            continue
        values = ", ".join(
            f'{{u"{name}", {"plain(localeName(), " + name + ")" if kind == "int" else name}}}'
            for name, kind in holders)
        s.append(f"    return fillPlaceholders(textAt(k_{key}), {{{values}}});\n}}\n\n")
    return "".join(h), "".join(s)


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--template", default="en")
    parser.add_argument("tables", nargs="+", help="app_<code>.json files")
    args = parser.parse_args(argv)

    problems = Problems()
    tables = {}
    for path in args.tables:
        m = FILE_RE.match(os.path.basename(path))
        if not m:
            problems.add(f"{path}: the file name is not app_<language code>.json")
            continue
        code = m.group(1)
        if code in tables:
            problems.add(f"{path}: a second table for language \"{code}\"")
            continue
        data = load_table(path, problems)
        if data is not None:
            tables[code] = split_table(code, data, problems)
    if args.template not in tables and not problems:
        problems.add(f"no table for the template language \"{args.template}\"")

    keys, placeholders = [], {}
    if not problems:
        keys, placeholders = validate(tables, args.template, problems)
    if problems:
        print(f"gen_l10n: {len(problems.items)} problem(s) in the key tables:", file=sys.stderr)
        for item in problems.items[:MAX_ERRORS_SHOWN]:
            print(f"  {item}", file=sys.stderr)
        if len(problems.items) > MAX_ERRORS_SHOWN:
            print(f"  ... and {len(problems.items) - MAX_ERRORS_SHOWN} more", file=sys.stderr)
        return 1

    codes = sorted(tables)
    header, source = generate(keys, placeholders, tables, codes, args.template)
    os.makedirs(args.output_dir, exist_ok=True)
    write_if_changed(os.path.join(args.output_dir, "app_localizations.h"), header)
    write_if_changed(os.path.join(args.output_dir, "app_localizations.cpp"), source)
    print(f"gen_l10n: {len(keys)} keys, {len(placeholders)} with placeholders, "
          f"languages {', '.join(codes)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
