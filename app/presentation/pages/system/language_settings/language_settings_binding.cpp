/*
 * Gives the registry a factory that fetches the settings use case from the container when it runs,
 * not when the binding is set up.
 */
#include "presentation/pages/system/language_settings/language_settings_binding.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "presentation/pages/system/language_settings/language_settings_controller.h"

void LanguageSettingsBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<LanguageSettingsController>(
        [] { return new LanguageSettingsController(getIt.get<UpdateUserSettingsUseCase>()); });
}
