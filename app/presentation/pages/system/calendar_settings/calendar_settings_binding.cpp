/*
 * Registers a factory and not a finished object: the use case is fetched from the container when
 * the lambda runs, not when dependencies() is called.
 */
#include "presentation/pages/system/calendar_settings/calendar_settings_binding.h"

#include "core/container/get_it.h"
#include "core/navigation/controller_registry.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_controller.h"

void CalendarSettingsBinding::dependencies()
{
    ControllerRegistry::instance().lazyPut<CalendarSettingsController>(
        [] { return new CalendarSettingsController(getIt.get<UpdateUserSettingsUseCase>()); });
}
