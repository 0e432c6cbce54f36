#include "presentation/pages/shell/profile/system_menu_catalog.h"

#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"

namespace {
SystemMenuItem routeItem(const char *route, const char *key, QString (AppLocalizations::*title)() const, const char *icon)
{
    return SystemMenuItem{localizedText(title), QString::fromLatin1(icon), QString::fromLatin1(key), QString::fromLatin1(route),
                          SystemMenuKind::route};
}

SystemMenuItem actionItem(SystemMenuKind kind, QString (AppLocalizations::*title)() const, const char *icon)
{
    return SystemMenuItem{localizedText(title), QString::fromLatin1(icon), std::nullopt, std::nullopt, kind};
}
} // namespace

QString toString(SystemMenuKind kind)
{
    switch (kind) {
    case SystemMenuKind::route:
        return QStringLiteral("SystemMenuKind.route");
    case SystemMenuKind::language:
        return QStringLiteral("SystemMenuKind.language");
    case SystemMenuKind::calendar:
        return QStringLiteral("SystemMenuKind.calendar");
    case SystemMenuKind::logout:
        return QStringLiteral("SystemMenuKind.logout");
    }
    return {};
}

QList<SystemMenuSection> SystemMenuCatalog::allSections()
{
    return {
        SystemMenuSection{QStringLiteral("general"), localizedText(&AppLocalizations::sysSectionGeneral), {
            routeItem("/system/company_profile", "companyProfile", &AppLocalizations::sysCompanyProfile, "apartment_outlined"),
            routeItem("/system/new_fiscal_year", "newFiscalYear", &AppLocalizations::sysNewFiscalYear, "event_available_outlined"),
            routeItem("/system/operational_currencies", "operationalCurrencies", &AppLocalizations::sysOperationalCurrencies, "attach_money"),
            routeItem("/system/trading_view", "tradingViewRates", &AppLocalizations::sysTradingViewRates, "show_chart"),
            routeItem("/system/rate_center", "norvaltRateCenter", &AppLocalizations::sysNorvaltRateCenter, "currency_exchange"),
            routeItem("/system/financial_periods", "financialPeriods", &AppLocalizations::sysFinancialPeriods, "calendar_month_outlined"),
            routeItem("/system/confidential_accounts", "confidentialAccounts", &AppLocalizations::sysConfidentialAccounts, "lock_outline"),
            routeItem("/system/backup", "backupFile", &AppLocalizations::sysBackupFile, "backup_outlined"),
            routeItem("/system/work_sessions", "workSessions", &AppLocalizations::sysWorkSessions, "groups_outlined"),
        }},
        SystemMenuSection{QStringLiteral("branch"), localizedText(&AppLocalizations::sysSectionBranch), {
            routeItem("/system/branch_settings", "branchSettings", &AppLocalizations::sysBranchSettings, "settings_suggest_outlined"),
            routeItem("/system/branch_users", "branchUsers", &AppLocalizations::sysBranchUsers, "people_outline"),
        }},
        SystemMenuSection{QStringLiteral("security"), localizedText(&AppLocalizations::sysSectionSecurity), {
            routeItem("/system/change_password", "changePassword", &AppLocalizations::sysChangePassword, "key_outlined"),
            routeItem("/system/countries_cities", "countriesAndCities", &AppLocalizations::sysCountriesCities, "public"),
            routeItem("/system/opening_balances", "accountEntryDocument", &AppLocalizations::sysOpeningBalances, "description_outlined"),
        }},
        SystemMenuSection{QStringLiteral("prefs"), localizedText(&AppLocalizations::sysSectionPreferences), {
            actionItem(SystemMenuKind::language, &AppLocalizations::sysLanguage, "language"),
            actionItem(SystemMenuKind::calendar, &AppLocalizations::sysCalendar, "calendar_today_outlined"),
            actionItem(SystemMenuKind::logout, &AppLocalizations::sysLogoutTitle, "logout"),
        }},
    };
}

QList<SystemMenuSection> SystemMenuCatalog::filtered(const PermissionService &permissions)
{
    QList<SystemMenuSection> result;
    for (const SystemMenuSection &section : allSections()) {
        QList<SystemMenuItem> kept;
        for (const SystemMenuItem &entry : section.items) {
            if (!entry.permissionKey || permissions.getPermission(*entry.permissionKey, QStringLiteral("menu")) != 2)
                kept << entry;
        }
        if (!kept.isEmpty())
            result << SystemMenuSection{section.id, section.title, kept};
    }
    return result;
}
