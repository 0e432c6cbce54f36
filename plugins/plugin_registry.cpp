/*
 * Keeps the plug-ins in a vector and finds them by a linear search on the name each one reports.
 */
#include "plugin_registry.h"

void PluginRegistry::registerPlugin(std::shared_ptr<Plugin> plugin)
{
    // A null plug-in is ignored, so the loops below can use every element unchecked.
    if (!plugin)
        return;
    const QString name = plugin->pluginName();
    for (auto &existing : m_plugins) {
        if (existing->pluginName() == name) {
            // Replaced in place: registering A, B and then A again still lists A, B.
            existing = std::move(plugin);
            return;
        }
    }
    m_plugins.push_back(std::move(plugin));
}

// The registry keeps its share of the plug-in; the caller gets a plain pointer.
Plugin *PluginRegistry::find(const QString &name) const
{
    for (const auto &p : m_plugins) {
        if (p->pluginName() == name)
            return p.get();
    }
    return nullptr;
}

Plugin *PluginRegistry::find(QLatin1StringView name) const
{
    for (const auto &p : m_plugins) {
        if (p->pluginName() == name)
            return p.get();
    }
    return nullptr;
}

QStringList PluginRegistry::names() const
{
    QStringList out;
    out.reserve(int(m_plugins.size()));
    for (const auto &p : m_plugins)
        out << p->pluginName();
    return out;
}
