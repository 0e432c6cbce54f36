/*
 * Turns a route's arguments into one map at construction and reads typed values from it by key.
 * The lenient readers yield none for a missing key and for a value of the wrong kind alike, while
 * the strict ones add a message that tells the second case from the first. Integer reads build on
 * toNumber, except for values already held as qlonglong.
 */
#include "core/navigation/route_args.h"

#include "core/json/system_map.h"
#include "core/navigation/router.h"

#include <QLocale>
#include <QMetaType>

#include <cmath>
#include <limits>

RouteArgs::RouteArgs(const QVariant &arguments)
    : m_map(toMap(arguments))
{
}

RouteArgs RouteArgs::current()
{
    return RouteArgs(Router::instance().rawArguments());
}

namespace {
QString notANumber(const QString &key, const QVariant &value)
{
    return QStringLiteral("Route argument \"%1\" is not a number: %2").arg(key, value.toString().left(40));
}
} // namespace

RouteArgs::Strict<qint64> RouteArgs::strictInteger(const QString &key) const
{
    const QVariant value = m_map.value(key);
    if (!value.isValid() || value.isNull())
        return {};
    if (systemIsNumber(value))
        return {toInteger(value), {}};
    return {std::nullopt, notANumber(key, value)};
}

RouteArgs::Strict<double> RouteArgs::strictNumber(const QString &key) const
{
    const QVariant value = m_map.value(key);
    if (!value.isValid() || value.isNull())
        return {};
    // The double is passed on unfiltered, so unlike number() this can return NaN or infinity.
    if (systemIsNumber(value))
        return {value.toDouble(), {}};
    return {std::nullopt, notANumber(key, value)};
}

QVariantMap RouteArgs::toMap(const QVariant &arguments)
{
    if (arguments.typeId() == QMetaType::QVariantMap)
        return arguments.toMap();
    if (arguments.typeId() == QMetaType::QVariantHash) {
        QVariantMap out;
        const QVariantHash hash = arguments.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            out.insert(it.key(), it.value());
        return out;
    }
    return {};
}

std::optional<double> RouteArgs::toNumber(const QVariant &value, Text text)
{
    if (systemIsNumber(value)) {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.typeId() == QMetaType::QString && text == Text::AsNumber) {
        bool ok = false;
        // The C locale makes the result independent of the interface language: " 12.5 " reads as
        // 12.5 under every setting.
        const double d = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

std::optional<qint64> RouteArgs::toInteger(const QVariant &value, Text text)
{
    // Skips the trip through double, which would round large ids: 9007199254740993 would come back
    // as 9007199254740992.
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    const std::optional<double> d = toNumber(value, text);
    if (!d)
        return std::nullopt;
    // Cuts toward zero: 7.9 gives 7 and -7.9 gives -7. The upper bound is tested with >= because
    // the largest qint64, 2^63 - 1, becomes 2^63 as a double, which no longer fits; the lower
    // bound, -2^63, is exact and so is accepted.
    const double cut = std::trunc(*d);
    // Outside the integer range there is no sensible id.
    if (cut < double(std::numeric_limits<qint64>::min()) || cut >= double(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(cut);
}

std::optional<qint64> RouteArgs::integer(const QStringList &keys, Text text) const
{
    for (const QString &key : keys) {
        // An unreadable value does not end the search: with id = "x" and pid = 4, the keys id, pid
        // give 4.
        if (const auto n = toInteger(m_map.value(key), text))
            return n;
    }
    return std::nullopt;
}

std::optional<double> RouteArgs::number(const QString &key) const
{
    return toNumber(m_map.value(key));
}

QString RouteArgs::text(const QString &key) const
{
    const QVariant v = m_map.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool RouteArgs::isTrue(const QString &key) const
{
    const QVariant v = m_map.value(key);
    return v.typeId() == QMetaType::Bool && v.toBool();
}

std::optional<QVariantMap> RouteArgs::subMap(const QString &key) const
{
    const QVariant v = m_map.value(key);
    if (v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash)
        return toMap(v);
    return std::nullopt;
}
