#pragma once

#include <QCoro/QCoroTask>

class PluginRegistry;

// Fills the container: the settings store pre-resolved, then every other
// registration in a fixed order, building nothing.
QCoro::Task<void> configureDependencies(PluginRegistry &registry);
