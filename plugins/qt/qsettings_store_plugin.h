/*
 * Declares a settings store that owns a single QSettings, chosen when it is constructed.
 */
#pragma once

#include "../settings_store_plugin.h"

#include <QSettings>

#include <memory>

// Key-value settings on QSettings in the platform's native format.
class QSettingsStorePlugin : public SettingsStorePlugin
{
public:
    QSettingsStorePlugin();
    // Keeps the settings in the given INI file instead of the application's usual location.
    explicit QSettingsStorePlugin(const QString &iniFile);

    bool contains(const QString &key) const override;
    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

private:
    // Held by pointer, so the const readers can still call through to it.
    std::unique_ptr<QSettings> m_settings;
};
