/*
 * Supplies the about menu as fixed data in three sections: company, trust and account. Titles are
 * kept as localized texts and turned into strings by whoever shows the menu, so the catalog itself
 * depends on no current language. Routes and icon names are passed through as they are.
 */
#include "presentation/pages/shell/more/about_menu_catalog.h"

#include "l10n/app_localizations.h"
#include "presentation/route_names/about_route_names.h"

namespace {
// Takes a pointer to the translation getter instead of a finished string, so the language is
// chosen when the title is shown. The destructive flag is off unless asked for.
AboutMenuItem aboutItem(QString (AppLocalizations::*title)() const, const char *icon, const QString &route,
                   bool destructive = false)
{
    return AboutMenuItem{localizedText(title), QString::fromLatin1(icon), route, destructive};
}
} // namespace

QList<AboutMenuSection> AboutMenuCatalog::sections()
{
    // The order here is the order of the lists returned; account deletion is the one entry marked
    // destructive.
    return {
        AboutMenuSection{localizedText(&AppLocalizations::aboutSecCompany),
                         {
                             aboutItem(&AppLocalizations::aboutUs, "business_outlined", AboutRoutes::aboutUs),
                             aboutItem(&AppLocalizations::aboutWebsite, "language", AboutRoutes::website),
                             aboutItem(&AppLocalizations::aboutContact, "mail_outline", AboutRoutes::contact),
                         }},
        AboutMenuSection{localizedText(&AppLocalizations::aboutSecTrust),
                         {
                             aboutItem(&AppLocalizations::aboutSecurity, "shield_outlined", AboutRoutes::security),
                             aboutItem(&AppLocalizations::aboutPrivacy, "privacy_tip_outlined", AboutRoutes::privacy),
                             aboutItem(&AppLocalizations::aboutTerms, "description_outlined", AboutRoutes::terms),
                         }},
        AboutMenuSection{localizedText(&AppLocalizations::aboutSecAccount),
                         {
                             aboutItem(&AppLocalizations::aboutDeleteAccount, "person_off_outlined", AboutRoutes::deleteAccount, true),
                         }},
    };
}
