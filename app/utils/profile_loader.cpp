/*
 * Fetches the profile through the use case and, only on success, stores two parts of it locally;
 * the caller gets the use case's result either way.
 */
#include "utils/profile_loader.h"

#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "settings_store_plugin.h"
#include "utils/cash_account_resolver.h"

QCoro::Task<ApiResult<UserProfileDto>> ProfileLoader::load(std::shared_ptr<GetProfileUseCase> useCase)
{
    // The by-value pointer lives in the coroutine frame, keeping the use case alive across the
    // co_await.
    if (!useCase)
        useCase = getIt.get<GetProfileUseCase>();
    // The use case hands the profile to the permission service before it returns.
    ApiResult<UserProfileDto> result = co_await useCase->call();
    if (result.isFailure())
        co_return result;
    const UserProfileDto profile = result.value();
    co_await CashAccountResolver::persistFromProfile(profile);
    getIt.get<SettingsStorePlugin>()->setValue(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey),
                                               profile.settings.calendarType);
    co_return result;
}
