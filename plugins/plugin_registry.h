#pragma once

#include "plugin.h"

#include <QStringList>

#include <memory>
#include <vector>

// Holds the platform plug-ins in registration order, keyed by class name.
class PluginRegistry
{
public:
    // Registers a plug-in; a second plug-in under the same key replaces the first.
    void registerPlugin(std::shared_ptr<Plugin> plugin);

    Plugin *find(const QString &name) const;

    // The plug-in registered for interface T (T::kPluginName), or nullptr.
    template<typename T>
    T *get() const
    {
        return dynamic_cast<T *>(find(QString::fromLatin1(T::kPluginName)));
    }

    QStringList names() const;

private:
    std::vector<std::shared_ptr<Plugin>> m_plugins;
};
