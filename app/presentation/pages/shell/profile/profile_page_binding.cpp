/*
 * Hands the controller registry a factory for the profile controller; its two use cases are
 * fetched from the container only when that factory runs.
 */
#include "presentation/pages/shell/profile/profile_page_binding.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "presentation/pages/shell/profile/profile_page_controller.h"

void ProfilePageBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<ProfilePageController>([] {
        return new ProfilePageController(getIt.get<GetProfileUseCase>(), getIt.get<LogoutUseCase>());
    });
}
