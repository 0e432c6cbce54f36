#pragma once

#include "start_options.h"

#include <QCoro/QCoroTask>
#include <QSize>

class PluginRegistry;
class QWidget;
class ScreenQueryPlugin;
class WindowManagerPlugin;

// The App library's entry point: the host calls it once, with its registered
// plug-ins, the root view the App fills and what the command line asked
// (parseStartOptions). Nothing waits for it.
QCoro::Task<void> appMain(PluginRegistry &registry, QWidget *rootView, StartOptions options = {});

// The main window's start-up size, also its minimum.
inline constexpr QSize kStartWindowSize{1024, 700};

// Brings the window to a normal, centred start-up size, then shows and focuses it.
QCoro::Task<void> setUpWindow(WindowManagerPlugin &windowManager, const ScreenQueryPlugin &screens);
