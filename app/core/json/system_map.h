#pragma once

#include <QList>
#include <QMetaType>
#include <QSequentialIterable>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Readers of decoded server JSON. Replies arrive with snake_case or camelCase
// keys, lists bare or wrapped, and numbers and flags as numbers or text; these
// functions never fail and fall back to none, "", false or an empty list.
// A number is an integer (qlonglong and the other integral kinds) or a decimal
// (double, float); the two kinds are kept apart.

// The rows of a bare list or of the first list under "data", "items", "rows",
// "result", "list" or "permissions"; non-map elements are dropped.
// Given a reply it owns (an rvalue), it renames keys where they lie instead of
// copying the rows. Rows already decoded as such (a QList<QVariantMap>, see
// jsonDecodeRows) are returned as they are.
QList<QVariantMap> systemNormalizeMapList(const QVariant &value);
// The keys a map's rows may lie under, in the order they are tried.
inline constexpr const char *kSystemRowWrappers[] = {"data", "items", "rows", "result", "list", "permissions"};
QList<QVariantMap> systemNormalizeMapList(QVariant &&value);
// A new map with camelCase keys, also one level into map and list values.
// When keys collide, one already in camelCase form wins (the decoded map no
// longer knows the server's key order); among the others the last one wins.
QVariantMap systemNormalizeMap(const QVariantMap &map);
QVariantMap systemNormalizeMap(QVariantMap &&map);
QString systemToCamelKey(const QString &key);

// Integer part of a number, or a whole decimal integer in text; none otherwise.
std::optional<qint64> systemInt(const QVariant &value);
// The trimmed text form; "" for null.
QString systemStr(const QVariant &value);
// A number as it came, or one read from text with "," separators removed.
// An invalid QVariant means none; otherwise a qlonglong or a double (a number
// given as such is returned unchanged). A figure no double holds whole (not
// finite, or beyond 2^53 in magnitude, the texts "inf" and "nan" too) is an
// unreadable figure: the double NaN, which is shown as such and left out of
// totals, never drawn as "inf" or a 309-digit number.
QVariant systemNum(const QVariant &value);

// 2^53: every whole number up to it in magnitude is a double exactly; past it
// the last digits of a figure would not be the server's.
inline constexpr double kSystemFigureLimit = 9007199254740992.0;
// Whether a figure can be shown as it is: finite and at most
// kSystemFigureLimit in magnitude.
bool systemIsReadableFigure(double value);
// A figure the server gave, as it goes back to the server: the number as it
// came (a numeric text as systemNum reads it), 0 for none; none when it is
// unreadable, so that a write carrying it is refused rather than sent as null.
std::optional<QVariant> systemFigureToSend(const QVariant &value);
bool systemBool(const QVariant &value);
QString systemPick(const QVariantMap &map, const QStringList &keys,
                   const QString &fallback = QStringLiteral("\u2014"));

// The value of the first key present with a non-null value; invalid when none.
QVariant systemFirstPresent(const QVariantMap &map, const QStringList &keys);

double amountToBase(int sign, double amount, double rate);


// The untrimmed text form of a value: "" for null, decimals with at least one
// fraction digit (12.0 gives "12.0"), booleans as "true"/"false".
QString systemTextForm(const QVariant &value);
bool systemIsInteger(const QVariant &value);
bool systemIsDecimal(const QVariant &value);
inline bool systemIsNumber(const QVariant &value)
{
    return systemIsInteger(value) || systemIsDecimal(value);
}
// An integral number, as qlonglong; none for a decimal that is not finite or
// does not fit.
std::optional<qint64> systemTruncate(const QVariant &number);

// The elements of a list that are of type T. A QList<T> is returned as is
// (implicitly shared, not copied).
template<typename T>
QList<T> systemTypedList(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<T>>())
        return value.value<QList<T>>();
    QList<T> out;
    if (!value.isValid() || value.metaType().id() == QMetaType::QString
        || value.metaType().id() == QMetaType::QByteArray
        || !value.canConvert<QVariantList>())
        return out;
    const QSequentialIterable items = value.value<QSequentialIterable>();
    for (const QVariant &item : items) {
        if constexpr (std::is_same_v<T, QVariant>)
            out.append(item);
        else if (item.metaType() == QMetaType::fromType<T>())
            out.append(item.value<T>());
    }
    return out;
}

template<typename T>
QList<T> systemTypedList(const QList<T> &value)
{
    return value;
}
