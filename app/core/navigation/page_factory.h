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

// Where a route's page takes its controller from.
enum class PageControllerSource {
    // The one its binding registered.
    binding,
    // The one its binding registered, or, when the page is built without the
    // binding, one made with new Controller and registered now.
    bindingOrOwn,
};

// A route whose binding registers Controller and whose page is made with it.
template<typename Page, typename Controller, typename PageBinding,
         PageControllerSource source = PageControllerSource::binding>
RouteEntry pageRoute(const QString &name)
{
    return RouteEntry{name,
                      []() -> QWidget * {
                          if constexpr (source == PageControllerSource::bindingOrOwn)
                              return new Page(ControllerRegistry::instance().findOrPut<Controller>());
                          else
                              return makePage<Page, Controller>();
                      },
                      std::make_shared<PageBinding>()};
}
