#pragma once

#include <QString>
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

    // A value read the strict way: none when absent or null, a failure the
    // caller shows when it is of another kind (a text of digits included).
    template<typename T>
    struct Strict
    {
        std::optional<T> value;
        QString failure;
        bool failed() const { return !failure.isEmpty(); }
    };

    explicit RouteArgs(const QVariant &arguments);
    // The open route's arguments.
    static RouteArgs current();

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
    // The strict readers: a number cut toward zero, and a number as it came.
    Strict<qint64> strictInteger(const QString &key) const;
    Strict<double> strictNumber(const QString &key) const;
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
