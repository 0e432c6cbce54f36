/*
 * Registers the root page's controller as a factory, through lazyPut, then whatever the home and
 * profile bindings register for their own pages.
 */
#include "presentation/binding/root_page_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/binding/home/home_page_binding.h"
#include "presentation/binding/profile/profile_page_binding.h"
#include "presentation/controllers/root_page_controller.h"

void RootPageBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<RootPageController>([] { return new RootPageController(); });
    HomePageBinding().dependencies();
    ProfilePageBinding().dependencies();
}
