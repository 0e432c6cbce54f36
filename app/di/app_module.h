#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class PluginRegistry;
class SettingsStorePlugin;

// The platform stores the container starts from.
struct AppModule
{
    // The key-value settings store, opened; fails when the host registered none.
    static QCoro::Task<std::shared_ptr<SettingsStorePlugin>> prefs(PluginRegistry &registry);
};
