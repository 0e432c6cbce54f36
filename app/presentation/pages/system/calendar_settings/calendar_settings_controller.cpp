/*
 * Reads the calendar type in force when the page opens and carries a new choice through to the
 * server. setType() works in two halves: the local one updates the field, the machine's store and
 * the settings in memory without waiting, and the other awaits the server and reports how it went.
 */
#include "presentation/pages/system/calendar_settings/calendar_settings_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "domain/usecase/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/utils.h"
#include "settings_store_plugin.h"

#include <QPointer>

CalendarSettingsController::CalendarSettingsController(std::shared_ptr<UpdateUserSettingsUseCase> updateSettings,
                                                       QObject *parent)
    : PageController(parent)
    , m_updateSettings(std::move(updateSettings))
{
}

void CalendarSettingsController::onInit()
{
    PageController::onInit();
    // The machine's choice wins over the user's settings, as it does for every date shown.
    m_calendarType = getIt.get<PermissionService>()->settings.calendarType;
    // The test is on the optional, not on the number, so a stored 0 still replaces the user's
    // setting.
    if (const std::optional<qint64> stored =
            getIt.get<SettingsStorePlugin>()->getInt(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey)))
        m_calendarType = int(*stored);
    emit changed();
}

QCoro::Task<void> CalendarSettingsController::setType(int type)
{
    QPointer<CalendarSettingsController> self(this);
    m_calendarType = type;
    emit changed();
    getIt.get<SettingsStorePlugin>()->setValue(QString::fromLatin1(CalendarPrefs::kCalendarTypeKey), type);
    // The store and these settings are both written before the rebuild is asked for, so that
    // rebuilt pages find the new type.
    const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
    permissions->settings = permissions->settings.copyWith(type);
    // The open pages show their dates again in the new calendar.
    Router::instance().rebuildPagesLater();

    const QVariantMap body{{QStringLiteral("calendarType"), type}};
    QCoro::Task<ApiResult<Unit>> request = m_updateSettings->call(body);
    const ApiResult<Unit> result = co_await std::move(request);
    // The controller may be destroyed during the wait; no snack bar is shown then.
    if (!self)
        co_return;
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(QStringLiteral("Error")), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(AppLocalizations::of().sysLangCalendarChangedSuccess(), SnackBarType::success);
}
