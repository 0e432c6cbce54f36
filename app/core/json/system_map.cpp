/*
 * Turns the loosely typed QVariant values of decoded replies into camelCase maps, whole numbers,
 * figures, texts and booleans. Number texts go through systemTextForm, are copied to ASCII and
 * checked against a strict grammar, and only then reach std::from_chars, so the locale plays no
 * part. Key renaming scans first and rebuilds a map only when a key holds an underscore, moving
 * nodes instead of copying them where the storage is unshared. For figures, an invalid QVariant
 * means no number, while NaN means a number that cannot be held. State kept between calls is a
 * per-thread key cache and a fixed list of wrapper keys.
 */
#include "core/json/system_map.h"

#include <QHash>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

namespace {

const QString kDash = QStringLiteral("\u2014");

// An invalid variant and a JSON null both count as null; an empty QString does not, so
// systemFirstPresent treats it as present.
bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
}

bool isMap(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QVariantMap;
}

bool isList(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QVariantList;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// [+-]?[0-9]+
bool isIntegerText(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // An empty text or a lone sign has no digits. asciiInteger relies on this refusal when it
    // reads the first character unchecked.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return false;
    }
    return true;
}

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
// Hexadecimal, infinity and not-a-number texts are not numbers here.
bool isDecimalText(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "e5" do not.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left over, a space or a second point for instance, makes the whole text no number.
    return i == n;
}

// The characters of a number text, for the locale-free std::from_chars.
struct AsciiNumber
{
    // Up to 64 characters stay inside the object, so a number of usual length needs no heap
    // allocation.
    QVarLengthArray<char, 64> chars;
    const char *begin() const { return chars.constData(); }
    const char *end() const { return chars.constData() + chars.size(); }
    std::size_t size() const { return std::size_t(chars.size()); }
};

// False when the text holds a character that no number has; every ","
// is dropped when dropCommas.
bool toAscii(QStringView text, bool dropCommas, AsciiNumber &out)
{
    out.chars.clear();
    out.chars.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (dropCommas && u == u',')
            continue;
        // Must come before the narrowing below: U+0135 cut to one byte would become 0x35, the
        // digit "5".
        if (u > 127)
            return false;
        out.chars.append(char(u));
    }
    return true;
}

// Empty for text that is not a plain integer and also for one past the qint64 range, so systemNum
// can still try the latter as a decimal.
std::optional<qint64> asciiInteger(const AsciiNumber &n)
{
    if (!isIntegerText(std::string_view(n.begin(), n.size())))
        return std::nullopt;
    const char *first = n.begin();
    // std::from_chars takes a leading "-" but refuses "+", so the plus is skipped here.
    if (*first == '+')
        ++first;
    qint64 v = 0;
    const auto [ptr, ec] = std::from_chars(first, n.end(), v);
    if (ec != std::errc() || ptr != n.end())
        return std::nullopt;
    return v;
}

// Commas are kept and therefore refused: "1,250" is no integer here, though systemNum reads it as
// 1250.
std::optional<qint64> parseInteger(QStringView text)
{
    AsciiNumber n;
    if (!toAscii(text, false, n))
        return std::nullopt;
    return asciiInteger(n);
}

// The server's own decimal text form: the shortest digits that read back to the
// same double, plain between 1e-6 and 1e21, else with an exponent; always with
// a fraction digit or an exponent, so it never reads as an integer.
QString decimalText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const double magnitude = std::fabs(d);
    // Zero is named apart because it lies below 1e-6 and would otherwise be written with an
    // exponent.
    if (d == 0 || (magnitude >= 1e-6 && magnitude < 1e21)) {
        QString text = QString::number(d, 'f', QLocale::FloatingPointShortest);
        if (d == 0 && std::signbit(d) && !text.startsWith('-'))
            text.prepend('-');
        // A whole double such as 5 comes out of QString::number as "5"; the suffix makes it "5.0".
        if (!text.contains('.'))
            text.append(QLatin1String(".0"));
        return text;
    }
    // "1.5e-07" -> "1.5e-7"
    QString text = QString::number(d, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf('e');
    if (e >= 0) {
        // Skips the "e" and the exponent's sign. The loop stops one short of the end, so at least
        // one exponent digit stays.
        qsizetype digitsAt = e + 2;
        qsizetype end = digitsAt;
        while (end < text.size() - 1 && text[end] == u'0')
            ++end;
        text.remove(digitsAt, end - digitsAt);
    }
    return text;
}

// Rewrites an unshared key in its own buffer: a decoded reply's keys are its
// own, so nothing is allocated or freed. A shared key takes the shared text.
void camelInPlace(QString &key)
{
    // Text before the first underscore is already in place. For "unit_price" writing starts at
    // index 4, where "P" replaces the underscore, and the length drops from 10 to 9, giving
    // "unitPrice".
    const qsizetype first = key.indexOf(u'_');
    if (first < 0)
        return;
    if (!key.isDetached()) {
        key = systemToCamelKey(key);
        return;
    }
    QChar *chars = key.data();
    // The write position never passes the read position, so no character is overwritten before it
    // has been read.
    qsizetype out = first;
    bool upperNext = false;
    for (qsizetype i = first; i < key.size(); ++i) {
        const QChar c = chars[i];
        if (c == u'_') {
            // A run of underscores raises just the one letter after it, a trailing one vanishes,
            // and a leading one raises the first letter: "_id" becomes "Id".
            upperNext = true;
            continue;
        }
        chars[out++] = upperNext ? c.toUpper() : c;
        upperNext = false;
    }
    key.truncate(out);
}

using StdVariantMap = std::map<QString, QVariant>;

bool hasSnakeKey(const QVariantMap &map)
{
    for (auto it = map.keyBegin(); it != map.keyEnd(); ++it) {
        if (it->contains(u'_'))
            return true;
    }
    return false;
}

bool listHasSnakeMap(const QVariantList &list)
{
    for (const QVariant &item : list) {
        if (isMap(item) && hasSnakeKey(*static_cast<const QVariantMap *>(item.constData())))
            return true;
    }
    return false;
}

// The container held by a variant, writable (detaches a shared variant).
QVariantMap &mapIn(QVariant &value)
{
    // The cast is unchecked: the caller must have tested the variant with isMap first. The same
    // holds for listIn and isList.
    return *static_cast<QVariantMap *>(value.data());
}

QVariantList &listIn(QVariant &value)
{
    return *static_cast<QVariantList *>(value.data());
}

// Relinks every snake_case node under its camelCase key: no node, key text or
// value is copied. A key already in camelCase form wins over a converted one;
// among converted ones the last in key order wins.
void relinkCamel(StdVariantMap &map)
{
    // Remembers which entries came from converted keys, to tell them from keys that were camelCase
    // all along. The iterators stay valid because std::map insertions and extractions leave other
    // nodes where they are.
    QVarLengthArray<StdVariantMap::iterator, 16> converted;
    for (auto it = map.begin(); it != map.end();) {
        if (!it->first.contains(u'_')) {
            ++it; // camelCase keys placed below are passed over here too
            continue;
        }
        // The iterator moves on before the extraction, which would invalidate it. Once out of the
        // map, the node's key may be changed.
        auto node = map.extract(it++);
        camelInPlace(node.key());
        // When the key is taken, the map is left alone and the node comes back in placed.node.
        // With "a__b" and "a_b", both "aB", the second in order replaces the first's value; had
        // "aB" been sent itself, both would be dropped.
        auto placed = map.insert(std::move(node));
        if (placed.inserted)
            converted.append(placed.position);
        else if (std::find(converted.cbegin(), converted.cend(), placed.position) != converted.cend())
            placed.position->second = std::move(placed.node.mapped());
    }
}

// Keys through systemToCamelKey, values unchanged. An unshared map is renamed
// where it lies; a shared one is copied first, as the other holders keep it.
void camelKeys(QVariantMap &map)
{
    if (!hasSnakeKey(map))
        return;
    StdVariantMap nodes = std::move(map).toStdMap();
    relinkCamel(nodes);
    map = QVariantMap(std::move(nodes));
}

void camelKeysInList(QVariantList &list)
{
    if (!listHasSnakeMap(list))
        return;
    for (QVariant &item : list) { // detaches a shared list
        if (isMap(item))
            camelKeys(mapIn(item));
    }
}

bool valueHasSnakeKeys(const QVariant &value)
{
    if (isMap(value))
        return hasSnakeKey(*static_cast<const QVariantMap *>(value.constData()));
    if (isList(value))
        return listHasSnakeMap(*static_cast<const QVariantList *>(value.constData()));
    return false;
}

// camelCase keys, also one level into map and list values.
void normalizeInPlace(QVariantMap &map)
{
    // Both scans only read, so a map with nothing to rename is neither detached nor rebuilt.
    const bool outer = hasSnakeKey(map);
    bool inner = false;
    for (auto it = map.cbegin(); it != map.cend() && !inner; ++it)
        inner = valueHasSnakeKeys(it.value());
    if (!outer && !inner)
        return;
    StdVariantMap nodes = std::move(map).toStdMap();
    if (outer)
        relinkCamel(nodes);
    if (inner) {
        for (auto &entry : nodes) {
            QVariant &value = entry.second;
            if (isMap(value))
                camelKeys(mapIn(value));
            else if (isList(value))
                camelKeysInList(listIn(value));
        }
    }
    map = QVariantMap(std::move(nodes));
}

// Takes the rows out of an unshared list instead of sharing them.
QList<QVariantMap> normalizeList(QVariantList list)
{
    QList<QVariantMap> out;
    out.reserve(list.size());
    // Null marks a list with other holders: its rows are then copied. Calling data() on it would
    // detach and copy the whole list first.
    QVariant *owned = list.isDetached() ? list.data() : nullptr;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariant &item = list.at(i);
        // Entries that are not maps are dropped, so the result can be shorter than the list and
        // positions need not match.
        if (!isMap(item))
            continue;
        QVariantMap row = owned ? std::move(mapIn(owned[i]))
                                : *static_cast<const QVariantMap *>(item.constData());
        normalizeInPlace(row);
        out.append(std::move(row));
    }
    return out;
}

} // namespace

bool systemIsInteger(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool systemIsDecimal(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Cuts a fraction toward zero (-1.9 gives -1). Empty for a value outside the qint64 range, for NaN
// or infinity, and for a variant that holds no number, texts and booleans included.
std::optional<qint64> systemTruncate(const QVariant &number)
{
    if (systemIsInteger(number)) {
        const int id = number.metaType().id();
        // Unsigned 64-bit values are tested apart, since one above the qint64 maximum would turn
        // negative in the conversion.
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            const qulonglong u = number.toULongLong();
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(u);
        }
        return number.toLongLong();
    }
    if (systemIsDecimal(number)) {
        // The range test has to precede the cast, as converting an out-of-range double to an
        // integer is undefined. -2^63 itself is allowed: it is exactly the smallest qint64.
        const double d = number.toDouble();
        // 2^63: the first double past the qint64 range.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return qint64(std::trunc(d));
    }
    return std::nullopt;
}

// Lists and maps are written recursively, as "[1, a]" and "{k: 1}" with map entries in key order.
// A null gives an empty text, inside a container too.
QString systemTextForm(const QVariant &value)
{
    if (isNullValue(value))
        return {};
    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::QString:
        return *static_cast<const QString *>(value.constData());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return decimalText(value.toDouble());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &item : value.toList())
            parts << systemTextForm(item);
        return u'[' + parts.join(QLatin1String(", ")) + u']';
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + QLatin1String(": ") + systemTextForm(it.value());
        return u'{' + parts.join(QLatin1String(", ")) + u'}';
    }
    default:
        if (systemIsInteger(value))
            return QString::number(value.toLongLong());
        return value.toString();
    }
}

QString systemToCamelKey(const QString &key)
{
    const qsizetype first = key.indexOf(u'_');
    if (first < 0)
        return key;
    // Replies repeat the same keys on every row: sharing the converted text
    // saves an allocation per key and row. Bounded, so odd keys cannot grow it.
    thread_local QHash<QString, QString> cache;
    // Being per thread, the cache needs no lock.
    if (const auto it = cache.constFind(key); it != cache.cend())
        return it.value();
    if (cache.size() >= 4096)
        cache.clear();
    // The private buffer is required: camelInPlace sends a shared key back to this function, so
    // passing a shared copy would recurse without end.
    QString camel(key.constData(), key.size()); // its own buffer
    camelInPlace(camel);
    cache.insert(key, camel);
    return camel;
}

QVariantMap systemNormalizeMap(const QVariantMap &map)
{
    // The copy shares its data until normalizeInPlace changes it, which leaves the caller's map
    // untouched.
    QVariantMap out = map;
    normalizeInPlace(out);
    return out;
}

QVariantMap systemNormalizeMap(QVariantMap &&map)
{
    normalizeInPlace(map);
    return std::move(map);
}

QList<QVariantMap> systemNormalizeMapList(const QVariant &value)
{
    return systemNormalizeMapList(QVariant(value));
}

QList<QVariantMap> systemNormalizeMapList(QVariant &&value)
{
    // A list already typed as rows is handed over as it stands, with no key renaming.
    if (value.metaType() == QMetaType::fromType<QList<QVariantMap>>())
        return std::move(*static_cast<QList<QVariantMap> *>(value.data()));
    if (isList(value))
        return normalizeList(std::move(listIn(value)));
    if (isMap(value)) {
        static const QStringList wrappers = [] {
            QStringList keys;
            for (const char *key : kSystemRowWrappers)
                keys << QString::fromLatin1(key);
            return keys;
        }();
        const QVariantMap &map = *static_cast<const QVariantMap *>(value.constData());
        // The first wrapper key, in the order of kSystemRowWrappers, that holds a list wins, even
        // if that list is empty. A wrapper key with another kind of value is passed over.
        for (const QString &key : wrappers) {
            const auto it = map.constFind(key);
            if (it == map.cend() || !isList(it.value()))
                continue;
            QVariantMap &owned = mapIn(value);
            return normalizeList(std::move(listIn(owned[key])));
        }
    }
    return {};
}

// Numbers are truncated but texts must be whole integers: 1.5 as a double gives 1, the text "1.5"
// gives nothing.
std::optional<qint64> systemInt(const QVariant &value)
{
    if (isNullValue(value))
        return std::nullopt;
    if (systemIsNumber(value))
        return systemTruncate(value);
    return parseInteger(QStringView(systemTextForm(value)).trimmed());
}

QString systemStr(const QVariant &value)
{
    return systemTextForm(value).trimmed();
}

bool systemIsReadableFigure(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kSystemFigureLimit;
}

namespace {
// NaN tells callers that a number was there but cannot be shown or sent faithfully, unlike the
// invalid QVariant that means no number at all.
QVariant unreadableFigure()
{
    return QVariant(std::numeric_limits<double>::quiet_NaN());
}

// A whole number is judged as it is, not as the double it rounds to
// (9007199254740993 would read as its neighbour).
bool isReadableWhole(qint64 value)
{
    // Up to 2^53 (9007199254740992) a double holds each whole number exactly; beyond it gaps
    // begin.
    constexpr qint64 limit = qint64(1) << 53;
    return value >= -limit && value <= limit;
}

// "inf", "-Infinity", "NaN": a figure the server could not write.
bool isNotFiniteText(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    const auto same = [text](std::string_view word) {
        // Setting bit 0x20 lowers ASCII capitals, so the words compared against must be in lower
        // case.
        return text.size() == word.size()
            && std::equal(text.cbegin(), text.cend(), word.cbegin(),
                          [](char a, char b) { return (a | 0x20) == b; });
    };
    return same("inf") || same("infinity") || same("nan");
}
} // namespace

// Numbers within the limits keep their own type. From text, "1,250" gives the qlonglong 1250 and
// "1,250.50" the double 1250.5; booleans and other texts give an invalid QVariant.
QVariant systemNum(const QVariant &value)
{
    if (isNullValue(value))
        return {};
    if (systemIsInteger(value)) {
        const std::optional<qint64> whole = systemTruncate(value);
        return whole && isReadableWhole(*whole) ? value : unreadableFigure();
    }
    if (systemIsDecimal(value))
        return systemIsReadableFigure(value.toDouble()) ? value : unreadableFigure();
    const QString text = systemTextForm(value);
    AsciiNumber n;
    if (!toAscii(QStringView(text).trimmed(), true, n) || n.size() == 0)
        return {};
    // Whole texts are judged here before any rounding. One too long for qint64 falls through to
    // the decimal path and is judged as a double.
    if (const auto i = asciiInteger(n))
        return isReadableWhole(*i) ? QVariant(qlonglong(*i)) : unreadableFigure();
    const std::string_view ascii(n.begin(), n.size());
    // Has to run before isDecimalText, which refuses these words and would report them as no
    // number.
    if (isNotFiniteText(ascii))
        return unreadableFigure();
    if (!isDecimalText(ascii))
        return {};
    const char *first = n.begin();
    if (*first == '+')
        ++first;
    double d = 0;
    const auto [ptr, ec] = std::from_chars(first, n.end(), d);
    if (ec == std::errc::result_out_of_range && ptr == n.end()) {
        // Past the largest double ("1e999") it is unreadable; below the
        // smallest ("1e-400") it is no figure at all.
        const bool tiny = ascii.find("e-") != std::string_view::npos || ascii.find("E-") != std::string_view::npos;
        return tiny ? QVariant() : unreadableFigure();
    }
    if (ec != std::errc() || ptr != n.end())
        return {};
    return systemIsReadableFigure(d) ? QVariant(d) : unreadableFigure();
}

// No number at all is sent as 0, while an unreadable one gives nullopt, so the caller can tell
// that nothing faithful can be sent.
std::optional<QVariant> systemFigureToSend(const QVariant &value)
{
    const QVariant read = systemNum(value);
    if (!read.isValid())
        return QVariant(qlonglong(0));
    if (systemIsDecimal(read) && std::isnan(read.toDouble()))
        return std::nullopt;
    return read;
}

bool systemBool(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        // The match is exact: "TRUE" or " true " reads as false.
        return text == QLatin1String("1") || text == QLatin1String("true");
    }
    default:
        // Only 1 is true among numbers; 2 or -1 is false, and so is an unsigned value too large
        // for qint64.
        if (systemIsInteger(value))
            return systemTruncate(value) == 1;
        if (systemIsDecimal(value))
            return value.toDouble() == 1.0;
        return false;
    }
}

QString systemPick(const QVariantMap &map, const QStringList &keys, const QString &fallback)
{
    for (const QString &key : keys) {
        // Blank texts are skipped along with missing keys, but a number 0 reads as "0" and is
        // picked.
        const QString text = systemStr(map.value(key));
        if (!text.isEmpty())
            return text;
    }
    return fallback;
}

QVariant systemFirstPresent(const QVariantMap &map, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QVariant value = map.value(key);
        // Only missing or null entries are skipped; an empty text, 0 or false is returned, unlike
        // in systemPick, which passes over empty texts.
        if (!isNullValue(value))
            return value;
    }
    return {};
}

double amountToBase(int sign, double amount, double rate)
{
    // Guards the division, and gives 0 for the multiplying case as well.
    if (rate == 0)
        return 0;
    // A sign of 1 divides and any other value multiplies: 100 at rate 4 gives 25 or 400.
    return sign == 1 ? amount / rate : amount * rate;
}

