/*
 * Gives the registry a factory for the home tab's controller instead of building one right away.
 */
#include "presentation/pages/shell/home/home_page_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/shell/home/home_page_controller.h"

void HomePageBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<HomePageController>([] { return new HomePageController(); });
}
