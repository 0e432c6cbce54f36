#pragma once

#include <QString>
#include <QStringList>

// The route names of administration and reference data. A route whose page is built has its entry
// in entries() (system_routes.cpp) and its name in built(); the others open placeholder pages until
// then, and other areas already lead there.
namespace SystemRoutes {
inline const QString companyProfile = QStringLiteral("/system/company_profile");
inline const QString newFiscalYear = QStringLiteral("/system/new_fiscal_year");
inline const QString operationalCurrencies = QStringLiteral("/system/operational_currencies");
inline const QString createCurrency = QStringLiteral("/system/create_currency");
inline const QString tradingView = QStringLiteral("/system/trading_view");
inline const QString rateCenter = QStringLiteral("/system/rate_center");
inline const QString financialPeriods = QStringLiteral("/system/financial_periods");
inline const QString confidentialAccounts = QStringLiteral("/system/confidential_accounts");
inline const QString backup = QStringLiteral("/system/backup");
inline const QString workSessions = QStringLiteral("/system/work_sessions");
inline const QString branchSettings = QStringLiteral("/system/branch_settings");
inline const QString branchUsers = QStringLiteral("/system/branch_users");
inline const QString userForm = QStringLiteral("/system/user_form");
inline const QString userPermissions = QStringLiteral("/system/user_permissions");
inline const QString groupPermissions = QStringLiteral("/system/group_permissions");
inline const QString changePassword = QStringLiteral("/system/change_password");
inline const QString countriesCities = QStringLiteral("/system/countries_cities");
inline const QString openingBalances = QStringLiteral("/system/opening_balances");
inline const QString language = QStringLiteral("/system/language");
inline const QString calendar = QStringLiteral("/system/calendar");

// In the route table's order.
inline QStringList names()
{
    return {
        companyProfile,
        newFiscalYear,
        operationalCurrencies,
        createCurrency,
        tradingView,
        rateCenter,
        financialPeriods,
        confidentialAccounts,
        backup,
        workSessions,
        branchSettings,
        branchUsers,
        userForm,
        userPermissions,
        groupPermissions,
        changePassword,
        countriesCities,
        openingBalances,
        language,
        calendar,
    };
}

// The routes whose controller is made afresh at each opening; the others register theirs lazily.
inline QStringList freshEachOpening() { return {userForm, userPermissions, groupPermissions, changePassword}; }

// The routes with a page, in the route table's order; the others stay placeholders.
inline QStringList built() { return names(); }
} // namespace SystemRoutes
