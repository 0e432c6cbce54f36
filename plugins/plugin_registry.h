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
    Plugin *find(QLatin1StringView name) const;

    // The plug-in registered for interface T (T::kPluginName), or nullptr.
    // Looked up on every request (the reply limit): no string is built.
    template<typename T>
    T *get() const
    {
        return dynamic_cast<T *>(find(QLatin1StringView(T::kPluginName)));
    }

    QStringList names() const;

private:
    std::vector<std::shared_ptr<Plugin>> m_plugins;
};
