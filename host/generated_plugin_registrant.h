#pragma once

class PluginRegistry;
class QWidget;

// Registers the thirteen platform plug-ins, in their fixed order, each under
// its class name. window is the main window the window manager controls.
void RegisterGeneratedPlugins(PluginRegistry &registry, QWidget *window);
