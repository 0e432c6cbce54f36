#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Reads a route's arguments. Arguments are one map with text keys; anything
// else counts as no arguments. Numbers with a fraction are cut to integers.
class RouteArgs
{
public:
    enum class Text { Ignore, AsNumber };

    explicit RouteArgs(const QVariant &arguments);

    static QVariantMap toMap(const QVariant &arguments);

    const QVariantMap &map() const { return m_map; }
    bool isEmpty() const { return m_map.isEmpty(); }

    // The first of the keys whose value is a number (or, with Text::AsNumber,
    // numeric text), cut to an integer.
    std::optional<qint64> integer(const QStringList &keys, Text text = Text::Ignore) const;
    std::optional<qint64> integer(const QString &key, Text text = Text::Ignore) const
    {
        return integer(QStringList{key}, text);
    }
    qint64 integerOr(const QStringList &keys, qint64 fallback, Text text = Text::Ignore) const
    {
        return integer(keys, text).value_or(fallback);
    }

    std::optional<double> number(const QString &key) const;
    // Text values only; empty when absent or of another kind.
    QString text(const QString &key) const;
    // Only the value true counts; the text "true" does not.
    bool isTrue(const QString &key) const;
    // A copy of the map under key, none when absent or not a map.
    std::optional<QVariantMap> subMap(const QString &key) const;

    static std::optional<double> toNumber(const QVariant &value, Text text = Text::Ignore);
    static std::optional<qint64> toInteger(const QVariant &value, Text text = Text::Ignore);

private:
    QVariantMap m_map;
};
