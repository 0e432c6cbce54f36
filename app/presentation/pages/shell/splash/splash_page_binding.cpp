/*
 * Hands the registry a factory for the splash controller, so the call itself builds nothing.
 */
#include "presentation/pages/shell/splash/splash_page_binding.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/shell/splash/splash_page_controller.h"

void SplashPageBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<SplashPageController>([] { return new SplashPageController(); });
}
