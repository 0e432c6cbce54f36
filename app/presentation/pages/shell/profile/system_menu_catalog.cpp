/*
 * Holds the fixed table behind the profile tab's system menu and cuts it down to what the user's
 * permissions allow. The table is put together from two kinds of entry: those that open a route
 * and carry a permission key, and those that carry only an action kind. ProfilePageController
 * shows the filtered result and later acts on the kind of the tapped entry. No state is kept
 * between calls, so changed permissions show only when the menu is asked for again.
 */
#include "presentation/pages/shell/profile/system_menu_catalog.h"

#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/system_route_names.h"

namespace {
// The key is what filtered() and the controller's tap check look up. It need not match the route's
// name: openingBalances goes with "accountEntryDocument". Key and icon are read as Latin-1.
SystemMenuItem routeItem(const QString &route, const char *key, QString (AppLocalizations::*title)() const, const char *icon)
{
    return SystemMenuItem{localizedText(title), QString::fromLatin1(icon), QString::fromLatin1(key), route,
                          SystemMenuKind::route};
}

// Key and route stay empty, so no permission can hide the entry, and the controller's switch must
// handle its kind itself.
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
    // Reached only by a value outside the enum, such as one cast from an integer; the named kinds
    // return above.
    return {};
}

// The order written here is the order shown, as filtered() keeps it. A changed key string makes
// the entry follow a different permission.
QList<SystemMenuSection> SystemMenuCatalog::allSections()
{
    return {
        SystemMenuSection{QStringLiteral("general"), localizedText(&AppLocalizations::sysSectionGeneral), {
            routeItem(SystemRoutes::companyProfile, "companyProfile", &AppLocalizations::sysCompanyProfile, "apartment_outlined"),
            routeItem(SystemRoutes::newFiscalYear, "newFiscalYear", &AppLocalizations::sysNewFiscalYear, "event_available_outlined"),
            routeItem(SystemRoutes::operationalCurrencies, "operationalCurrencies", &AppLocalizations::sysOperationalCurrencies, "attach_money"),
            routeItem(SystemRoutes::tradingView, "tradingViewRates", &AppLocalizations::sysTradingViewRates, "show_chart"),
            routeItem(SystemRoutes::rateCenter, "norvaltRateCenter", &AppLocalizations::sysNorvaltRateCenter, "currency_exchange"),
            routeItem(SystemRoutes::financialPeriods, "financialPeriods", &AppLocalizations::sysFinancialPeriods, "calendar_month_outlined"),
            routeItem(SystemRoutes::confidentialAccounts, "confidentialAccounts", &AppLocalizations::sysConfidentialAccounts, "lock_outline"),
            routeItem(SystemRoutes::backup, "backupFile", &AppLocalizations::sysBackupFile, "backup_outlined"),
            routeItem(SystemRoutes::workSessions, "workSessions", &AppLocalizations::sysWorkSessions, "groups_outlined"),
        }},
        SystemMenuSection{QStringLiteral("branch"), localizedText(&AppLocalizations::sysSectionBranch), {
            routeItem(SystemRoutes::branchSettings, "branchSettings", &AppLocalizations::sysBranchSettings, "settings_suggest_outlined"),
            routeItem(SystemRoutes::branchUsers, "branchUsers", &AppLocalizations::sysBranchUsers, "people_outline"),
        }},
        SystemMenuSection{QStringLiteral("security"), localizedText(&AppLocalizations::sysSectionSecurity), {
            routeItem(SystemRoutes::changePassword, "changePassword", &AppLocalizations::sysChangePassword, "key_outlined"),
            routeItem(SystemRoutes::countriesCities, "countriesAndCities", &AppLocalizations::sysCountriesCities, "public"),
            routeItem(SystemRoutes::openingBalances, "accountEntryDocument", &AppLocalizations::sysOpeningBalances, "description_outlined"),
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
            // The key is tested first, so an entry without one is kept and never dereferences an
            // empty optional.
            if (!entry.permissionKey || permissions.getPermission(*entry.permissionKey, QStringLiteral("menu")) != 2)
                kept << entry;
        }
        // With branchSettings at level 2 and branchUsers at 1, the branch section keeps one entry;
        // with both at 2 it is left out. The prefs entries have no keys, so that section always
        // stays and the result is never empty.
        if (!kept.isEmpty())
            result << SystemMenuSection{section.id, section.title, kept};
    }
    return result;
}
