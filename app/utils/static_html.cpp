#include "utils/static_html.h"

#include "utils/safe_files.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>

#include <optional>

// The page is read with the same tokenizer rules a browser uses, and written
// back only from what was read: tags are rebuilt from their parts (names
// checked, values double-quoted), text gets every "<" as "&lt;", comments go.
// So the browser reads the written page exactly as it was cleaned here, even
// where the two would have read the server's bytes differently.

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Left out with everything up to their end tag: their content is raw text to
// the browser, and nothing of theirs belongs on a printed page.
const QSet<QString> &droppedWithContent()
{
    static const QSet<QString> names{QStringLiteral("script"), QStringLiteral("noscript"),
                                     QStringLiteral("iframe"), QStringLiteral("noembed"),
                                     QStringLiteral("noframes")};
    return names;
}

// Tags left out, their content kept (an object's fallback text).
const QSet<QString> &droppedTags()
{
    static const QSet<QString> names{QStringLiteral("object"), QStringLiteral("embed"),
                                     QStringLiteral("applet"), QStringLiteral("param"),
                                     QStringLiteral("frame"),  QStringLiteral("frameset"),
                                     QStringLiteral("base"),   QStringLiteral("portal")};
    return names;
}

// Kept, with content the browser reads as raw text up to the end tag; inside
// SVG or MathML the same content is markup, so its "<" are escaped.
const QSet<QString> &rawTextElements()
{
    static const QSet<QString> names{QStringLiteral("style"), QStringLiteral("xmp"), QStringLiteral("title"),
                                     QStringLiteral("textarea")};
    return names;
}

bool isSpace(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
}

bool isAsciiAlpha(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiAlpha(c) || (c >= u'0' && c <= u'9');
}

bool isPlainName(const QString &name, bool tag)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.front();
    if (!(first >= u'a' && first <= u'z') && (tag || (first != u'_' && first != u':')))
        return false;
    for (const QChar c : name) {
        if (!(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'_' && c != u'.'
            && c != u':')
            return false;
    }
    return true;
}

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

// Named references that spell ASCII punctuation, enough to read a scheme
// written as "javascript&colon;" the way the browser does.
const QHash<QString, QString> &namedReferences()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("Tab"), QStringLiteral("\t")},     {QStringLiteral("NewLine"), QStringLiteral("\n")},
        {QStringLiteral("colon"), QStringLiteral(":")},    {QStringLiteral("excl"), QStringLiteral("!")},
        {QStringLiteral("quot"), QStringLiteral("\"")},    {QStringLiteral("QUOT"), QStringLiteral("\"")},
        {QStringLiteral("num"), QStringLiteral("#")},      {QStringLiteral("dollar"), QStringLiteral("$")},
        {QStringLiteral("percnt"), QStringLiteral("%")},   {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("AMP"), QStringLiteral("&")},      {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("lpar"), QStringLiteral("(")},     {QStringLiteral("rpar"), QStringLiteral(")")},
        {QStringLiteral("ast"), QStringLiteral("*")},      {QStringLiteral("midast"), QStringLiteral("*")},
        {QStringLiteral("plus"), QStringLiteral("+")},     {QStringLiteral("comma"), QStringLiteral(",")},
        {QStringLiteral("period"), QStringLiteral(".")},   {QStringLiteral("sol"), QStringLiteral("/")},
        {QStringLiteral("semi"), QStringLiteral(";")},     {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("LT"), QStringLiteral("<")},       {QStringLiteral("equals"), QStringLiteral("=")},
        {QStringLiteral("gt"), QStringLiteral(">")},       {QStringLiteral("GT"), QStringLiteral(">")},
        {QStringLiteral("quest"), QStringLiteral("?")},    {QStringLiteral("commat"), QStringLiteral("@")},
        {QStringLiteral("lsqb"), QStringLiteral("[")},     {QStringLiteral("lbrack"), QStringLiteral("[")},
        {QStringLiteral("bsol"), QStringLiteral("\\")},    {QStringLiteral("rsqb"), QStringLiteral("]")},
        {QStringLiteral("rbrack"), QStringLiteral("]")},   {QStringLiteral("Hat"), QStringLiteral("^")},
        {QStringLiteral("lowbar"), QStringLiteral("_")},   {QStringLiteral("UnderBar"), QStringLiteral("_")},
        {QStringLiteral("grave"), QStringLiteral("`")},    {QStringLiteral("DiacriticalGrave"), QStringLiteral("`")},
        {QStringLiteral("lcub"), QStringLiteral("{")},     {QStringLiteral("lbrace"), QStringLiteral("{")},
        {QStringLiteral("verbar"), QStringLiteral("|")},   {QStringLiteral("vert"), QStringLiteral("|")},
        {QStringLiteral("VerticalLine"), QStringLiteral("|")}, {QStringLiteral("rcub"), QStringLiteral("}")},
        {QStringLiteral("rbrace"), QStringLiteral("}")},   {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("fjlig"), QStringLiteral("fj")},
    };
    return table;
}

// Names a browser also reads without the ";" in an attribute value.
bool isLegacyReference(const QString &name)
{
    static const QSet<QString> names{QStringLiteral("amp"), QStringLiteral("AMP"), QStringLiteral("lt"),
                                     QStringLiteral("LT"),  QStringLiteral("gt"),  QStringLiteral("GT"),
                                     QStringLiteral("quot"), QStringLiteral("QUOT"), QStringLiteral("nbsp")};
    return names.contains(name);
}

// An attribute value with its character references read (numeric ones all,
// named ones as far as namedReferences goes).
QString decodeReferences(const QString &value)
{
    QString out;
    out.reserve(value.size());
    const qsizetype size = value.size();
    qsizetype i = 0;
    while (i < size) {
        if (value.at(i) != u'&') {
            out += value.at(i++);
            continue;
        }
        qsizetype j = i + 1;
        if (j < size && value.at(j) == u'#') {
            ++j;
            const bool hex = j < size && (value.at(j) == u'x' || value.at(j) == u'X');
            if (hex)
                ++j;
            const qsizetype digitsFrom = j;
            char32_t code = 0;
            bool tooLarge = false;
            while (j < size) {
                const QChar c = value.at(j);
                int digit = -1;
                if (c >= u'0' && c <= u'9')
                    digit = c.unicode() - u'0';
                else if (hex && c >= u'a' && c <= u'f')
                    digit = c.unicode() - u'a' + 10;
                else if (hex && c >= u'A' && c <= u'F')
                    digit = c.unicode() - u'A' + 10;
                if (digit < 0)
                    break;
                if (!tooLarge) {
                    code = code * (hex ? 16 : 10) + char32_t(digit);
                    tooLarge = code > 0x10FFFF;
                }
                ++j;
            }
            if (j == digitsFrom) {
                out += u'&';
                ++i;
                continue;
            }
            if (j < size && value.at(j) == u';')
                ++j;
            // The browser reads these as U+FFFD or as a windows-1252 sign: never a letter.
            if (tooLarge || code == 0 || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x80 && code <= 0x9F))
                code = 0xFFFD;
            out += QString::fromUcs4(&code, 1);
            i = j;
            continue;
        }
        while (j < size && isAsciiAlnum(value.at(j)))
            ++j;
        const QString name = value.mid(i + 1, j - i - 1);
        const auto known = namedReferences().constFind(name);
        if (known != namedReferences().cend() && j < size && value.at(j) == u';') {
            out += *known;
            i = j + 1;
        } else if (known != namedReferences().cend() && isLegacyReference(name)
                   && !(j < size && (value.at(j) == u'=' || isAsciiAlnum(value.at(j))))) {
            out += *known;
            i = j;
        } else {
            out += u'&';
            ++i;
        }
    }
    return out;
}

// A value that would run as script where a URL is read: "javascript:" and
// its kin, however spelt (references, tabs, line breaks, case). A "script&"
// left after decoding is a reference this reader does not know: refused too.
bool runsScript(const QString &value)
{
    QString compact;
    compact.reserve(value.size());
    for (const QChar c : decodeReferences(value)) {
        if (c.unicode() > 0x20)
            compact += c;
    }
    compact = asciiLower(compact);
    return compact.contains(QLatin1String("javascript:")) || compact.contains(QLatin1String("vbscript:"))
        || compact.contains(QLatin1String("livescript:")) || compact.contains(QLatin1String("script&"));
}

struct Attribute
{
    QString name;  // ASCII lower case
    QString value; // as written, references unread
};

struct Tag
{
    QString name; // ASCII lower case
    QList<Attribute> attributes;
    bool selfClosing = false;
};

class Cleaner
{
public:
    explicit Cleaner(QString text)
        : m_in(std::move(text))
    {
        // The browser reads NUL as nothing or as U+FFFD; left out, both read the same.
        m_in.remove(QChar(0));
    }

    QString run()
    {
        const qsizetype size = m_in.size();
        while (m_at < size) {
            const QChar c = m_in.at(m_at);
            if (c != u'<') {
                qsizetype end = m_in.indexOf(u'<', m_at);
                if (end < 0)
                    end = size;
                text(m_in.mid(m_at, end - m_at));
                m_at = end;
                continue;
            }
            const QChar next = charAt(m_at + 1);
            if (isAsciiAlpha(next)) {
                m_at += 1;
                const std::optional<Tag> tag = readTag();
                if (!tag)
                    break;
                startTag(*tag);
            } else if (next == u'/') {
                const QChar third = charAt(m_at + 2);
                if (isAsciiAlpha(third)) {
                    m_at += 2;
                    const std::optional<Tag> tag = readTag();
                    if (!tag)
                        break;
                    endTag(tag->name);
                } else if (third == u'>') {
                    m_at += 3;
                } else if (m_at + 2 >= size) {
                    text(QStringLiteral("</"));
                    m_at = size;
                } else {
                    skipPast(u'>');
                }
            } else if (next == u'!') {
                if (m_in.mid(m_at, 4) == QLatin1String("<!--"))
                    skipComment();
                else if (m_in.mid(m_at + 2, 7).compare(QLatin1String("doctype"), Qt::CaseInsensitive) == 0)
                    doctype();
                else
                    skipPast(u'>');
            } else if (next == u'?') {
                skipPast(u'>');
            } else {
                text(QStringLiteral("<"));
                ++m_at;
            }
        }
        placePolicy();
        return m_out;
    }

private:
    QChar charAt(qsizetype at) const { return at < m_in.size() ? m_in.at(at) : QChar(); }

    // The policy goes ahead of everything but a doctype, blanks and the
    // <html> and <head> tags, so the parser makes it the head's first child.
    void placePolicy()
    {
        if (!m_policyPending)
            return;
        m_policyPending = false;
        m_out += QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"")
            + QString::fromLatin1(StaticHtml::policy()) + QStringLiteral("\"><meta charset=\"utf-8\">");
    }

    void text(const QString &chunk)
    {
        bool blank = true;
        for (const QChar c : chunk) {
            if (!isSpace(c)) {
                blank = false;
                break;
            }
        }
        if (!blank)
            placePolicy();
        QString escaped = chunk;
        escaped.replace(u'<', QLatin1String("&lt;"));
        m_out += escaped;
    }

    void skipPast(QChar c)
    {
        const qsizetype end = m_in.indexOf(c, m_at);
        m_at = end < 0 ? m_in.size() : end + 1;
    }

    void skipComment()
    {
        const qsizetype from = m_at + 4;
        if (charAt(from) == u'>') {
            m_at = from + 1;
            return;
        }
        if (m_in.mid(from, 2) == QLatin1String("->")) {
            m_at = from + 2;
            return;
        }
        const qsizetype plain = m_in.indexOf(QLatin1String("-->"), from);
        const qsizetype bang = m_in.indexOf(QLatin1String("--!>"), from);
        if (plain < 0 && bang < 0)
            m_at = m_in.size();
        else if (bang < 0 || (plain >= 0 && plain < bang))
            m_at = plain + 3;
        else
            m_at = bang + 4;
    }

    void doctype()
    {
        const qsizetype end = m_in.indexOf(u'>', m_at);
        if (end < 0) {
            m_at = m_in.size();
            return;
        }
        m_out += m_in.mid(m_at, end + 1 - m_at);
        m_at = end + 1;
    }

    // Reads a tag from its name on (m_at just after "<" or "</") through its
    // ">". None when the text ends inside it: the browser drops such a tag.
    std::optional<Tag> readTag()
    {
        const qsizetype size = m_in.size();
        Tag tag;
        const qsizetype nameFrom = m_at;
        while (m_at < size && !isSpace(m_in.at(m_at)) && m_in.at(m_at) != u'/' && m_in.at(m_at) != u'>')
            ++m_at;
        tag.name = asciiLower(m_in.mid(nameFrom, m_at - nameFrom));
        while (true) {
            // Before an attribute's name.
            while (m_at < size && isSpace(m_in.at(m_at)))
                ++m_at;
            if (m_at >= size)
                return std::nullopt;
            QChar c = m_in.at(m_at);
            if (c == u'/') {
                if (charAt(m_at + 1) == u'>') {
                    tag.selfClosing = true;
                    m_at += 2;
                    return tag;
                }
                ++m_at;
                continue;
            }
            if (c == u'>') {
                ++m_at;
                return tag;
            }
            // The name; a leading "=" belongs to it.
            const qsizetype attributeFrom = m_at++;
            while (m_at < size) {
                c = m_in.at(m_at);
                if (isSpace(c) || c == u'/' || c == u'>' || c == u'=')
                    break;
                ++m_at;
            }
            Attribute attribute{asciiLower(m_in.mid(attributeFrom, m_at - attributeFrom)), QString()};
            while (m_at < size && isSpace(m_in.at(m_at)))
                ++m_at;
            if (m_at >= size)
                return std::nullopt;
            if (m_in.at(m_at) != u'=') {
                tag.attributes.append(attribute);
                continue;
            }
            ++m_at;
            while (m_at < size && isSpace(m_in.at(m_at)))
                ++m_at;
            if (m_at >= size)
                return std::nullopt;
            c = m_in.at(m_at);
            if (c == u'"' || c == u'\'') {
                const qsizetype close = m_in.indexOf(c, m_at + 1);
                if (close < 0)
                    return std::nullopt;
                attribute.value = m_in.mid(m_at + 1, close - m_at - 1);
                m_at = close + 1;
            } else if (c != u'>') {
                const qsizetype valueFrom = m_at;
                while (m_at < size && !isSpace(m_in.at(m_at)) && m_in.at(m_at) != u'>')
                    ++m_at;
                attribute.value = m_in.mid(valueFrom, m_at - valueFrom);
            }
            tag.attributes.append(attribute);
        }
    }

    // From m_at, the index of the "</name" that ends a raw text element, or -1.
    qsizetype rawTextEnd(const QString &name) const
    {
        const QString close = QStringLiteral("</") + name;
        qsizetype at = m_at;
        while ((at = m_in.indexOf(close, at, Qt::CaseInsensitive)) >= 0) {
            const QChar after = charAt(at + close.size());
            if (isSpace(after) || after == u'/' || after == u'>')
                return at;
            at += close.size();
        }
        return -1;
    }

    // Moves past a raw text element's content and end tag; gives the content.
    QString takeRawText(const QString &name)
    {
        const qsizetype end = rawTextEnd(name);
        if (end < 0) {
            const QString rest = m_in.mid(m_at);
            m_at = m_in.size();
            return rest;
        }
        const QString content = m_in.mid(m_at, end - m_at);
        m_at = end + 2;
        if (!readTag())
            m_at = m_in.size();
        return content;
    }

    static QList<Attribute> safeAttributes(const QList<Attribute> &attributes)
    {
        QList<Attribute> kept;
        QSet<QString> seen;
        for (const Attribute &attribute : attributes) {
            // The browser keeps the first of two with one name.
            if (seen.contains(attribute.name))
                continue;
            seen.insert(attribute.name);
            if (!isPlainName(attribute.name, false) || attribute.name.startsWith(QLatin1String("on"))
                || attribute.name == QLatin1String("srcdoc") || runsScript(attribute.value))
                continue;
            kept.append(attribute);
        }
        return kept;
    }

    // A charset of the page's own would now be wrong, a refresh could lead
    // anywhere.
    static bool isDroppedMeta(const QList<Attribute> &attributes)
    {
        for (const Attribute &attribute : attributes) {
            if (attribute.name == QLatin1String("charset"))
                return true;
            if (attribute.name == QLatin1String("http-equiv")) {
                const QString kind = asciiLower(decodeReferences(attribute.value).trimmed());
                if (kind == QLatin1String("refresh") || kind == QLatin1String("content-type")
                    || kind == QLatin1String("set-cookie"))
                    return true;
            }
        }
        return false;
    }

    void startTag(const Tag &tag)
    {
        if (!isPlainName(tag.name, true) || droppedTags().contains(tag.name))
            return;
        // Up to the end tag even when written "<script/>": leaving out more
        // than the browser would is harmless.
        if (droppedWithContent().contains(tag.name)) {
            takeRawText(tag.name);
            return;
        }
        if (tag.name == QLatin1String("meta") && isDroppedMeta(tag.attributes))
            return;
        const bool beforePolicy = tag.name == QLatin1String("html") || tag.name == QLatin1String("head");
        if (!beforePolicy)
            placePolicy();
        QString written = u'<' + tag.name;
        for (const Attribute &attribute : safeAttributes(tag.attributes)) {
            QString value = attribute.value;
            value.replace(u'"', QLatin1String("&quot;"));
            written += u' ' + attribute.name + QStringLiteral("=\"") + value + u'"';
        }
        written += tag.selfClosing ? QStringLiteral("/>") : QStringLiteral(">");
        m_out += written;
        if (tag.name == QLatin1String("head"))
            placePolicy();
        if (rawTextElements().contains(tag.name)) {
            QString content = takeRawText(tag.name);
            content.replace(u'<', QLatin1String("&lt;"));
            m_out += content + QStringLiteral("</") + tag.name + u'>';
        } else if (tag.name == QLatin1String("plaintext")) {
            QString rest = m_in.mid(m_at);
            rest.replace(u'<', QLatin1String("&lt;"));
            m_out += rest;
            m_at = m_in.size();
        }
    }

    void endTag(const QString &name)
    {
        if (!isPlainName(name, true) || droppedTags().contains(name) || droppedWithContent().contains(name))
            return;
        placePolicy();
        m_out += QStringLiteral("</") + name + u'>';
    }

    QString m_in;
    qsizetype m_at = 0;
    QString m_out;
    bool m_policyPending = true;
};

// The page's text as the browser would most likely read it: a byte order mark
// first, else the charset it names, else UTF-8.
QString decodePage(const QByteArray &html)
{
    QStringDecoder decoder;
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(html)) {
        decoder = QStringDecoder(*marked);
    } else {
        decoder = QStringDecoder::decoderForHtml(html);
        // Browsers read a page that names UTF-16 or UTF-32 without a mark as UTF-8.
        const QString name = asciiLower(QString::fromLatin1(decoder.isValid() ? decoder.name() : ""));
        if (!decoder.isValid() || name.startsWith(QLatin1String("utf-16")) || name.startsWith(QLatin1String("utf-32")))
            decoder = QStringDecoder(QStringConverter::Utf8);
    }
    QString text = decoder.decode(html);
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    return text;
}

} // namespace

const QByteArray &StaticHtml::policy()
{
    // Inline styles and embedded images stay: the print page needs them.
    static const QByteArray value = QByteArrayLiteral(
        "default-src 'none'; script-src 'none'; object-src 'none'; style-src 'unsafe-inline'; "
        "img-src data:; font-src data:; form-action 'none'; base-uri 'none'");
    return value;
}

QByteArray StaticHtml::withoutScripts(const QByteArray &html)
{
    // The mark pins the encoding: a browser never reads the file as
    // ISO-2022-JP or the like, where a "<" or a quote would fall elsewhere.
    return kByteOrderMark + Cleaner(decodePage(html)).run().toUtf8();
}

QString StaticHtml::writePrintPage(const QString &name, const QByteArray &html)
{
    return SafeFiles::writeForSharing(name, withoutScripts(html));
}
