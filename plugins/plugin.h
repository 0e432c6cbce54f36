#pragma once

#include <QString>

// Base of every platform plug-in the host registers for the App library.
class Plugin
{
public:
    virtual ~Plugin() = default;
    // The key the plug-in is registered under: its class name.
    virtual QString pluginName() const = 0;
};

#define NORVALT_PLUGIN(Name)                                                   \
public:                                                                        \
    static constexpr const char *kPluginName = #Name;                          \
    QString pluginName() const override { return QStringLiteral(#Name); }
