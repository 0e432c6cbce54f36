/*
 * Hands the registry a factory that draws both use cases from the container when it runs, so each
 * controller it builds starts with fresh text fields.
 */
#include "presentation/pages/system/change_password/change_password_binding.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "presentation/pages/system/change_password/change_password_controller.h"

void ChangePasswordBinding::dependencies()
{
    ControllerRegistry::instance().replace<ChangePasswordController>([] {
        return new ChangePasswordController(getIt.get<GetProfileUseCase>(), getIt.get<ChangePasswordUseCase>());
    });
}
