/*
 * Adds typed getters on top of an abstract store of variants. Each getter makes one value() call
 * and treats an invalid variant as a missing key.
 */
#pragma once

#include "plugin.h"

#include <QVariant>

#include <optional>

// Key-value settings store (plain values only; never secrets).
class SettingsStorePlugin : public Plugin
{
    NORVALT_PLUGIN(SettingsStorePlugin)
public:
    virtual bool contains(const QString &key) const = 0;
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;

    QString getString(const QString &key) const
    {
        const QVariant v = value(key);
        // A missing key and a stored empty string both come back empty; contains() tells them
        // apart.
        return v.isValid() ? v.toString() : QString();
    }
    std::optional<bool> getBool(const QString &key) const
    {
        const QVariant v = value(key);
        if (!v.isValid())
            return std::nullopt;
        return v.toBool();
    }
    std::optional<qint64> getInt(const QString &key) const
    {
        bool ok = false;
        const qint64 n = value(key).toLongLong(&ok);
        // Text "12" gives 12; "abc" or a missing key gives nullopt.
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
};
