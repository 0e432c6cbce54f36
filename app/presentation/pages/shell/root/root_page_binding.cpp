/*
 * Sets up the root screen's controller and runs the bindings of two of its tabs, because
 * RootPageController asks for the profile controller in onInit().
 */
#include "presentation/pages/shell/root/root_page_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/shell/home/home_page_binding.h"
#include "presentation/pages/shell/profile/profile_page_binding.h"
#include "presentation/pages/shell/root/root_page_controller.h"

void RootPageBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<RootPageController>([] { return new RootPageController(); });
    HomePageBinding().dependencies();
    ProfilePageBinding().dependencies();
}
