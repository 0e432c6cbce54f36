/*
 * Turns loosely typed server answers, held as QVariant, into rows with camelCase keys, and their
 * values into numbers, texts, flags and labels. systemNormalizeMapList finds the list in an answer
 * and normalises its rows; the label functions look their keys up exactly, so they expect such
 * rows. In systemInt and systemNum a value that is neither null nor a number is first brought to
 * systemTextForm, then parsed as plain ASCII with std::from_chars, so the locale has no say.
 * Unusable input gives an empty optional, an invalid QVariant, false or a fallback text, not an
 * error.
 */
#include "presentation/system/system_map.h"

#include <QHash>
#include <QLocale>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

const QString kDash = QStringLiteral("\u2014");

// Null is an invalid QVariant or one that holds nullptr; an empty string counts as a value.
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
    // An empty text or a sign alone is no number. Callers rely on this when they read the first
    // character without a check.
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
    // Digits on one side of the point are enough: "1." and ".5" pass, "." does not.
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
    // Anything left over, as in "12kg", refuses the whole text.
    return i == n;
}

// The characters of a number text, for the locale-free std::from_chars.
struct AsciiNumber
{
    // Up to 64 characters sit inside the object, so a number text of common length needs no heap
    // memory.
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
        // Digits of other scripts, such as Persian ones, are refused here, not converted.
        if (u > 127)
            return false;
        out.chars.append(char(u));
    }
    return true;
}

// Empty when the text has another form or its value does not fit qint64; systemNum then still
// tries it as a decimal.
std::optional<qint64> asciiInteger(const AsciiNumber &n)
{
    if (!isIntegerText(std::string_view(n.begin(), n.size())))
        return std::nullopt;
    const char *first = n.begin();
    // std::from_chars takes a leading minus but no plus. The form check above has already refused
    // "+-5", which would otherwise pass once the plus is gone.
    if (*first == '+')
        ++first;
    qint64 v = 0;
    const auto [ptr, ec] = std::from_chars(first, n.end(), v);
    if (ec != std::errc() || ptr != n.end())
        return std::nullopt;
    return v;
}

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
    if (d == 0 || (magnitude >= 1e-6 && magnitude < 1e21)) {
        QString text = QString::number(d, 'f', QLocale::FloatingPointShortest);
        // Keeps the sign of a negative zero, so that -0.0 reads "-0.0".
        if (d == 0 && std::signbit(d) && !text.startsWith('-'))
            text.prepend('-');
        // 5.0 comes out of the conversion as "5" and leaves as "5.0".
        if (!text.contains('.'))
            text.append(QLatin1String(".0"));
        return text;
    }
    // "1.5e-07" -> "1.5e-7"
    QString text = QString::number(d, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf('e');
    if (e >= 0) {
        // Steps over the "e" and the sign behind it. The loop stops before the last character, so
        // at least one exponent digit stays.
        qsizetype digitsAt = e + 2;
        qsizetype end = digitsAt;
        while (end < text.size() - 1 && text[end] == u'0')
            ++end;
        text.remove(digitsAt, end - digitsAt);
    }
    return text;
}

// Keys through systemToCamelKey, values unchanged. A key already in camelCase
// form wins over a converted one; among converted ones the last wins.
QVariantMap camelKeys(const QVariantMap &map)
{
    bool anySnake = false;
    for (auto it = map.keyBegin(); it != map.keyEnd(); ++it) {
        if (it->contains(u'_')) {
            anySnake = true;
            break;
        }
    }
    if (!anySnake)
        return map; // implicitly shared: the caller's copy detaches on write
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString key = systemToCamelKey(it.key());
        if (key != it.key() && map.contains(key))
            continue;
        out.insert(key, it.value());
    }
    return out;
}

QVariantList camelKeysInList(const QVariantList &list)
{
    bool anyMap = false;
    for (const QVariant &item : list) {
        if (isMap(item)) {
            anyMap = true;
            break;
        }
    }
    // Nothing to convert: the list goes back as it is, sharing its data.
    if (!anyMap)
        return list;
    QVariantList out;
    out.reserve(list.size());
    for (const QVariant &item : list)
        out.append(isMap(item) ? QVariant(camelKeys(item.toMap())) : item);
    return out;
}

QList<QVariantMap> normalizeList(const QVariantList &list)
{
    QList<QVariantMap> out;
    out.reserve(list.size());
    for (const QVariant &item : list) {
        // The type check has to come first, as the cast reads the stored map in place without a
        // test of its own. Items that are not maps are dropped, so the result can be shorter than
        // the list.
        if (isMap(item))
            out.append(systemNormalizeMap(*static_cast<const QVariantMap *>(item.constData())));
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

// Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. Empty for a value that is no number, is not
// finite or lies outside qint64.
std::optional<qint64> systemTruncate(const QVariant &number)
{
    if (systemIsInteger(number)) {
        const int id = number.metaType().id();
        // Unsigned 64-bit values are compared as unsigned first; converted straight to qint64,
        // those above its maximum would turn negative.
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            const qulonglong u = number.toULongLong();
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(u);
        }
        return number.toLongLong();
    }
    if (systemIsDecimal(number)) {
        const double d = number.toDouble();
        // 2^63: the first double past the qint64 range.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return qint64(std::trunc(d));
    }
    return std::nullopt;
}

// The text of a value of any type, untrimmed. Lists and maps are written recursively, as in "[1,
// 2]" and "{a: 1, b: 2}", map entries in key order; a null inside them leaves an empty place.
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
    // Apart from the other integers, since the upper half of this range does not fit the qint64
    // used for them.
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

namespace {

// Copies the part before the first underscore, then drops each underscore and raises the character
// after it: "user_name" gives "userName", "_id" gives "Id". An underscore at the end just
// disappears.
QString toCamel(const QString &key, qsizetype first)
{
    QString out;
    out.reserve(key.size());
    out.append(QStringView(key).left(first));
    bool upperNext = false;
    for (qsizetype i = first; i < key.size(); ++i) {
        const QChar c = key[i];
        if (c == u'_') {
            upperNext = true;
            continue;
        }
        out.append(upperNext ? c.toUpper() : c);
        upperNext = false;
    }
    return out;
}

} // namespace

QString systemToCamelKey(const QString &key)
{
    const qsizetype first = key.indexOf(u'_');
    if (first < 0)
        return key;
    // Replies repeat the same keys on every row: sharing the converted text
    // saves an allocation per key and row. Bounded, so odd keys cannot grow it.
    thread_local QHash<QString, QString> cache;
    if (const auto it = cache.constFind(key); it != cache.cend())
        return it.value();
    // Emptied as a whole when full; a key dropped this way is simply converted again. Each thread
    // has its own cache, so no lock is needed.
    if (cache.size() >= 4096)
        cache.clear();
    const QString camel = toCamel(key, first);
    cache.insert(key, camel);
    return camel;
}

// Converts the keys of the row, of maps directly in it and of maps in its lists. Anything nested
// deeper keeps its keys, because camelKeys leaves values alone.
QVariantMap systemNormalizeMap(const QVariantMap &map)
{
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString key = systemToCamelKey(it.key());
        // With both "user_name" and "userName" in the row, the value of "userName" stays, whatever
        // the order of the keys.
        if (key != it.key() && map.contains(key))
            continue;
        const QVariant &value = it.value();
        if (isMap(value))
            out.insert(key, camelKeys(*static_cast<const QVariantMap *>(value.constData())));
        else if (isList(value))
            out.insert(key, camelKeysInList(*static_cast<const QVariantList *>(value.constData())));
        else
            out.insert(key, value);
    }
    return out;
}

// Takes a bare list, or a map that holds the list under one of the wrapper keys; anything else
// gives an empty list.
QList<QVariantMap> systemNormalizeMapList(const QVariant &value)
{
    if (isList(value))
        return normalizeList(*static_cast<const QVariantList *>(value.constData()));
    if (isMap(value)) {
        const QVariantMap &map = *static_cast<const QVariantMap *>(value.constData());
        static const QString wrappers[] = {
            QStringLiteral("data"),   QStringLiteral("items"), QStringLiteral("rows"),
            QStringLiteral("result"), QStringLiteral("list"),  QStringLiteral("permissions"),
        };
        // The first key that holds a list wins, even an empty one. A "data" that is itself a map
        // is passed over and not searched, so a list inside it is not found.
        for (const QString &key : wrappers) {
            const auto it = map.constFind(key);
            if (it != map.cend() && isList(it.value()))
                return normalizeList(*static_cast<const QVariantList *>(it.value().constData()));
        }
    }
    return {};
}

// Numbers are truncated, but texts must be whole numbers: 12.7 gives 12, while "12.7" and "1,200"
// give nothing. Blanks around the text are allowed.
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

// A number comes back unchanged, with its own type. A text gives a qlonglong if it is a whole
// number that fits, else a double: "1,250" gives 1250 and "12.50" gives 12.5. Anything else gives
// an invalid QVariant.
QVariant systemNum(const QVariant &value)
{
    if (isNullValue(value))
        return {};
    if (systemIsNumber(value))
        return value;
    const QString text = systemTextForm(value);
    AsciiNumber n;
    // Commas are dropped wherever they stand, so a text of commas alone ends up empty and is
    // refused.
    if (!toAscii(QStringView(text).trimmed(), true, n) || n.size() == 0)
        return {};
    // Tried before the decimal form so that large whole numbers stay exact; a double holds them
    // exactly only up to 2^53.
    if (const auto i = asciiInteger(n))
        return QVariant(qlonglong(*i));
    const std::string_view ascii(n.begin(), n.size());
    if (!isDecimalText(ascii))
        return {};
    const char *first = n.begin();
    if (*first == '+')
        ++first;
    double d = 0;
    const auto [ptr, ec] = std::from_chars(first, n.end(), d);
    // A text of the right form can still be out of range, as "1e400" is.
    if (ec != std::errc() || ptr != n.end() || !std::isfinite(d))
        return {};
    return QVariant(d);
}

// True only for true, a number equal to 1 and the exact texts "1" and "true"; "True" or " 1" give
// false.
bool systemBool(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        return text == QLatin1String("1") || text == QLatin1String("true");
    }
    default:
        if (systemIsInteger(value))
            return systemTruncate(value) == 1;
        // Compared without truncating, so 1.5 does not count as 1.
        if (systemIsDecimal(value))
            return value.toDouble() == 1.0;
        return false;
    }
}

// The order of keys is their priority. Missing, null and blank values are passed over, and the
// text found comes back trimmed.
QString systemPick(const QVariantMap &map, const QStringList &keys, const QString &fallback)
{
    for (const QString &key : keys) {
        const QString text = systemStr(map.value(key));
        if (!text.isEmpty())
            return text;
    }
    return fallback;
}

// Unlike systemPick, this stops at an empty string too: with "id" empty and "userId" 5, the keys
// id, userId give the empty string, which systemInt then cannot read.
QVariant systemFirstPresent(const QVariantMap &map, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QVariant value = map.value(key);
        if (!isNullValue(value))
            return value;
    }
    return {};
}

// Sign 1 divides by the rate, any other sign multiplies: 100 at rate 4 gives 25 or 400. A rate of
// 0 gives 0 and so never becomes a divisor.
double amountToBase(int sign, double amount, double rate)
{
    if (rate == 0)
        return 0;
    return sign == 1 ? amount / rate : amount * rate;
}

// The all-lowercase keys are listed as well because normalising changes only keys with an
// underscore: "full_name" becomes "fullName", "fullname" stays.
QString systemUserLabel(const QVariantMap &map)
{
    static const QStringList keys{QStringLiteral("fullName"), QStringLiteral("userName"),
                                  QStringLiteral("fullname"), QStringLiteral("loginname"),
                                  QStringLiteral("name")};
    return systemPick(map, keys);
}

QString systemGeoLabel(const QVariantMap &map)
{
    static const QStringList keys{QStringLiteral("displayName"), QStringLiteral("faName"),
                                  QStringLiteral("enName"), QStringLiteral("name")};
    return systemPick(map, keys);
}

QString systemAccountLabel(const QVariantMap &map)
{
    static const QStringList keys{QStringLiteral("displayName"), QStringLiteral("detailName"),
                                  QStringLiteral("name"), QStringLiteral("fullname"),
                                  QStringLiteral("loginname")};
    return systemPick(map, keys);
}

// Joins symbol and name with a dash, or shows the one that is there; when both are equal the text
// appears once. Without either, an id of 7 gives "#7", and without a readable id only the dash is
// left.
QString systemCurrencyLabel(const QVariantMap &map)
{
    static const QStringList symbolKeys{QStringLiteral("symbol"), QStringLiteral("crySymbol"),
                                        QStringLiteral("rateSymbol"), QStringLiteral("code")};
    static const QStringList nameKeys{QStringLiteral("displayName"), QStringLiteral("name"),
                                      QStringLiteral("currencyFa"), QStringLiteral("currencyEn"),
                                      QStringLiteral("faName"), QStringLiteral("enName")};
    // The fallback is passed as empty here so that isEmpty() below can tell a missing symbol or
    // name.
    const QString symbol = systemPick(map, symbolKeys, QString());
    const QString name = systemPick(map, nameKeys, QString());
    if (!symbol.isEmpty() && !name.isEmpty() && symbol != name)
        return symbol + QStringLiteral(" \u2014 ") + name;
    if (!symbol.isEmpty())
        return symbol;
    if (!name.isEmpty())
        return name;
    if (const auto id = systemInt(map.value(QStringLiteral("id"))))
        return u'#' + QString::number(*id);
    return kDash;
}
