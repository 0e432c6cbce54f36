#pragma once

#include <QCoro/QCoroTask>

class PluginRegistry;
class QWidget;

// The App library's entry point: the host calls it once, with its registered
// plug-ins and the root view the App fills. Nothing waits for it.
QCoro::Task<void> appMain(PluginRegistry &registry, QWidget *rootView);
