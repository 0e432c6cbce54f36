/*
 * Puts together the route list of the system pages. Each entry is made by pageRoute(), which is
 * given three types, the page, its controller and its binding, and one route constant. The headers
 * above come in threes for the same reason: entries() names all three types of a section, so each
 * section needs its page, controller and binding included. The code holds no state of its own and
 * does not create pages directly; it returns descriptions of them and leaves their use to the
 * caller. The sections are otherwise independent, so one can be added or taken out without
 * touching the others.
 */
#include "presentation/pages/system/system_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/system/create_currency/create_currency_binding.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/pages/system/create_currency/create_currency_page.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_binding.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"
#include "presentation/pages/system/branch_settings/branch_settings_binding.h"
#include "presentation/pages/system/branch_settings/branch_settings_controller.h"
#include "presentation/pages/system/branch_settings/branch_settings_page.h"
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
#include "presentation/pages/system/rate_center/rate_center_binding.h"
#include "presentation/pages/system/rate_center/rate_center_controller.h"
#include "presentation/pages/system/rate_center/rate_center_page.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_binding.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_controller.h"
#include "presentation/pages/system/trading_view_rates/trading_view_rates_page.h"
#include "presentation/pages/system/financial_periods/financial_periods_binding.h"
#include "presentation/pages/system/financial_periods/financial_periods_controller.h"
#include "presentation/pages/system/financial_periods/financial_periods_page.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_binding.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_page.h"
#include "presentation/pages/system/opening_balances/opening_balances_binding.h"
#include "presentation/pages/system/opening_balances/opening_balances_controller.h"
#include "presentation/pages/system/opening_balances/opening_balances_page.h"
#include "presentation/pages/system/countries_cities/countries_cities_binding.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"
#include "presentation/pages/system/countries_cities/countries_cities_page.h"
#include "presentation/pages/system/user_form/user_form_binding.h"
#include "presentation/pages/system/user_form/user_form_controller.h"
#include "presentation/pages/system/user_form/user_form_page.h"
#include "presentation/pages/system/user_permissions/user_permissions_binding.h"
#include "presentation/pages/system/user_permissions/user_permissions_controller.h"
#include "presentation/pages/system/user_permissions/user_permissions_page.h"
#include "presentation/pages/system/group_permissions/group_permissions_binding.h"
#include "presentation/pages/system/group_permissions/group_permissions_controller.h"
#include "presentation/pages/system/group_permissions/group_permissions_page.h"
#include "presentation/pages/system/branch_users/branch_users_binding.h"
#include "presentation/pages/system/branch_users/branch_users_controller.h"
#include "presentation/pages/system/branch_users/branch_users_page.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_binding.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_controller.h"
#include "presentation/pages/system/confidential_accounts/confidential_accounts_page.h"
#include "presentation/pages/system/work_sessions/work_sessions_binding.h"
#include "presentation/pages/system/work_sessions/work_sessions_controller.h"
#include "presentation/pages/system/work_sessions/work_sessions_page.h"

// Builds a new list on each call and returns it by value, so a caller may change its copy without
// affecting later calls. To add a page, include its three headers and add one pageRoute() line
// with its own constant; including the headers alone registers nothing. The type arguments go in
// the order page, controller, binding. They must belong to the same section: RateCenterPage, for
// instance, is constructed with a RateCenterController pointer, and RateCenterBinding is a lazy
// binding of that same controller type, so exchanging one of the three would break the match
// between them.
QList<RouteEntry> SystemRoutes::entries()
{
    // The braces fill the list in the order written: operationalCurrencies comes first at index 0,
    // rateCenter follows at index 3 and companyProfile closes the twenty entries at index 19. The
    // calls run in that order too, since a braced list is evaluated from left to right. The
    // entries are then copied into the QList, so RouteEntry has to stay copyable. Each line uses a
    // different constant, and a new one should keep to that, because nothing here looks for
    // duplicates. The order of the includes above differs from the order here and has no effect on
    // it.
    return {
        pageRoute<OperationalCurrenciesPage, OperationalCurrenciesController, OperationalCurrenciesBinding>(
            operationalCurrencies),
        pageRoute<CreateCurrencyPage, CreateCurrencyController, CreateCurrencyBinding>(createCurrency),
        pageRoute<TradingViewRatesPage, TradingViewRatesController, TradingViewRatesBinding>(tradingView),
        pageRoute<RateCenterPage, RateCenterController, RateCenterBinding>(rateCenter),
        pageRoute<ChangePasswordPage, ChangePasswordController, ChangePasswordBinding>(changePassword),
        pageRoute<LanguageSettingsPage, LanguageSettingsController, LanguageSettingsBinding>(language),
        pageRoute<CalendarSettingsPage, CalendarSettingsController, CalendarSettingsBinding>(calendar),
        pageRoute<FinancialPeriodsPage, FinancialPeriodsController, FinancialPeriodsBinding>(financialPeriods),
        pageRoute<NewFiscalYearPage, NewFiscalYearController, NewFiscalYearBinding>(newFiscalYear),
        pageRoute<OpeningBalancesPage, OpeningBalancesController, OpeningBalancesBinding>(openingBalances),
        pageRoute<CountriesCitiesPage, CountriesCitiesController, CountriesCitiesBinding>(countriesCities),
        pageRoute<BranchSettingsPage, BranchSettingsController, BranchSettingsBinding>(branchSettings),
        pageRoute<UserFormPage, UserFormController, UserFormBinding>(userForm),
        pageRoute<UserPermissionsPage, UserPermissionsController, UserPermissionsBinding>(userPermissions),
        pageRoute<GroupPermissionsPage, GroupPermissionsController, GroupPermissionsBinding>(groupPermissions),
        pageRoute<BranchUsersPage, BranchUsersController, BranchUsersBinding>(branchUsers),
        pageRoute<ConfidentialAccountsPage, ConfidentialAccountsController, ConfidentialAccountsBinding>(
            confidentialAccounts),
        pageRoute<WorkSessionsPage, WorkSessionsController, WorkSessionsBinding>(workSessions),
        pageRoute<BackupPage, BackupController, BackupBinding>(backup),
        pageRoute<CompanyProfilePage, CompanyProfileController, CompanyProfileBinding>(companyProfile),
    };
}
