/*
 * Passes each settings call straight to one QSettings object.
 */
#include "qsettings_store_plugin.h"

// QSettings takes its location from the organization and application names, so both must be set
// first.
QSettingsStorePlugin::QSettingsStorePlugin()
    : m_settings(std::make_unique<QSettings>())
{
}

QSettingsStorePlugin::QSettingsStorePlugin(const QString &iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

bool QSettingsStorePlugin::contains(const QString &key) const
{
    return m_settings->contains(key);
}

// A missing key gives an invalid QVariant.
QVariant QSettingsStorePlugin::value(const QString &key) const
{
    return m_settings->value(key);
}

void QSettingsStorePlugin::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

// Also removes the keys below it: removing "a" takes "a/b" along.
void QSettingsStorePlugin::remove(const QString &key)
{
    m_settings->remove(key);
}
