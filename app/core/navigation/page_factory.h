#pragma once

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_entry.h"

#include <memory>

class QWidget;

// The page made with the controller that its route's binding registered. The
// binding runs before the page is built, so a page never looks up its own
// controller: it is handed one.
template<typename Page, typename Controller>
Page *makePage(QWidget *parent = nullptr)
{
    return new Page(ControllerRegistry::instance().find<Controller>(), parent);
}

// A route whose binding registers Controller and whose page is made with it.
template<typename Page, typename Controller, typename PageBinding>
RouteEntry pageRoute(const QString &name)
{
    return RouteEntry{name, []() -> QWidget * { return makePage<Page, Controller>(); },
                      std::make_shared<PageBinding>()};
}
