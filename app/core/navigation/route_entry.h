#pragma once

#include "core/navigation/binding.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// One named route: its page builder and, optionally, the binding that runs
// each time the route opens.
struct RouteEntry
{
    QString name;
    std::function<QWidget *()> page = {};
    std::shared_ptr<Binding> binding = {};
};
