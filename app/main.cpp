#include "main.h"

#include "plugin_registry.h"

#include <QWidget>

QCoro::Task<void> appMain(PluginRegistry &registry, QWidget *rootView)
{
    Q_UNUSED(registry);
    Q_UNUSED(rootView);
    co_return;
}
