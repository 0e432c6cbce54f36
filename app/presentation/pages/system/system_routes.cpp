#include "presentation/pages/system/system_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/system/create_currency/create_currency_binding.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_binding.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"
#include "presentation/pages/system/backup/backup_binding.h"
#include "presentation/pages/system/backup/backup_controller.h"
#include "presentation/pages/system/backup/backup_page.h"
#include "presentation/pages/system/company_profile/company_profile_binding.h"
#include "presentation/pages/system/company_profile/company_profile_controller.h"
#include "presentation/pages/system/company_profile/company_profile_page.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_binding.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_controller.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_page.h"
#include "presentation/pages/system/change_password/change_password_binding.h"
#include "presentation/pages/system/change_password/change_password_controller.h"
#include "presentation/pages/system/change_password/change_password_page.h"
#include "presentation/pages/system/language_settings/language_settings_binding.h"
#include "presentation/pages/system/language_settings/language_settings_controller.h"
#include "presentation/pages/system/language_settings/language_settings_page.h"

QList<RouteEntry> SystemRoutes::entries()
{
    return {
        pageRoute<OperationalCurrenciesPage, OperationalCurrenciesController, OperationalCurrenciesBinding>(
            operationalCurrencies),
        pageRoute<CreateCurrencyPage, CreateCurrencyController, CreateCurrencyBinding>(createCurrency),
        pageRoute<ChangePasswordPage, ChangePasswordController, ChangePasswordBinding>(changePassword),
        pageRoute<LanguageSettingsPage, LanguageSettingsController, LanguageSettingsBinding>(language),
        pageRoute<CalendarSettingsPage, CalendarSettingsController, CalendarSettingsBinding>(calendar),
        pageRoute<BackupPage, BackupController, BackupBinding>(backup),
        pageRoute<CompanyProfilePage, CompanyProfileController, CompanyProfileBinding>(companyProfile),
    };
}
