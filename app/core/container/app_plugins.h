#pragma once

#include "plugin_registry.h"

// The platform plug-ins the host registered, for the App's own look-ups.
// Set once by configureDependencies(); nullptr-safe before that.
class AppPlugins
{
public:
    static void install(PluginRegistry *registry) { s_registry = registry; }

    template<typename T>
    static T *get()
    {
        return s_registry ? s_registry->get<T>() : nullptr;
    }

private:
    static inline PluginRegistry *s_registry = nullptr;
};
