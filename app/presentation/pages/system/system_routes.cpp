#include "presentation/pages/system/system_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/system/create_currency/create_currency_binding.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_binding.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_binding.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_controller.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_page.h"
#include "presentation/pages/system/change_password/change_password_binding.h"
#include "presentation/pages/system/change_password/change_password_controller.h"
#include "presentation/pages/system/change_password/change_password_page.h"
#include "presentation/pages/system/language_settings/language_settings_binding.h"
#include "presentation/pages/system/language_settings/language_settings_controller.h"
#include "presentation/pages/system/language_settings/language_settings_page.h"
#include "presentation/pages/system/branch_users/branch_users_binding.h"
#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/branch_users/branch_users_page.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_binding.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_page.h"
#include "presentation/pages/system/work_sessions/work_sessions_binding.h"
#include "presentation/pages/system/work_sessions/work_sessions_controller.h"
#include "presentation/pages/system/work_sessions/work_sessions_page.h"

QList<RouteEntry> SystemRoutes::entries()
{
    return {
        pageRoute<OperationalCurrenciesPage, OperationalCurrenciesController, OperationalCurrenciesBinding>(
            operationalCurrencies),
        pageRoute<CreateCurrencyPage, CreateCurrencyController, CreateCurrencyBinding>(createCurrency),
        pageRoute<ChangePasswordPage, ChangePasswordController, ChangePasswordBinding>(changePassword),
        pageRoute<LanguageSettingsPage, LanguageSettingsController, LanguageSettingsBinding>(language),
        pageRoute<CalendarSettingsPage, CalendarSettingsController, CalendarSettingsBinding>(calendar),
        pageRoute<BranchUsersPage, BranchUsersController, BranchUsersBinding>(branchUsers),
        pageRoute<ConfidentialAccountsPage, ConfidentialAccountsController, ConfidentialAccountsBinding>(
            confidentialAccounts),
        pageRoute<WorkSessionsPage, WorkSessionsController, WorkSessionsBinding>(workSessions),
    };
}
