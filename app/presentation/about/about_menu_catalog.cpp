/*
 * Builds the about menu as plain data: three sections of rows, with no widgets made here. Titles
 * are kept as functions of the catalogue rather than as strings, so the same list serves whichever
 * AppLocalizations the caller passes in. Each row also carries an icon name and the route it leads
 * to.
 */
#include "presentation/about/about_menu_catalog.h"

#include "l10n/app_localizations.h"

namespace {
// Wraps a pointer to a catalogue getter; no text is looked up until the returned function is
// called.
LocalizedText text(QString (AppLocalizations::*key)() const)
{
    return [key](const AppLocalizations &l10n) { return (l10n.*key)(); };
}

AboutMenuItem item(QString (AppLocalizations::*title)() const, const char *icon, const char *route,
                   bool destructive = false)
{
    // The routes are spelled out here and again in AboutRoutes, so a change to one must be made in
    // both.
    return AboutMenuItem{text(title), QString::fromLatin1(icon), QString::fromLatin1(route), destructive};
}
} // namespace

QList<AboutMenuSection> AboutMenuCatalog::sections()
{
    return {
        AboutMenuSection{text(&AppLocalizations::aboutSecCompany),
                         {
                             item(&AppLocalizations::aboutUs, "business_outlined", "/about/us"),
                             item(&AppLocalizations::aboutWebsite, "language", "/about/website"),
                             item(&AppLocalizations::aboutContact, "mail_outline", "/about/contact"),
                         }},
        AboutMenuSection{text(&AppLocalizations::aboutSecTrust),
                         {
                             item(&AppLocalizations::aboutSecurity, "shield_outlined", "/about/security"),
                             item(&AppLocalizations::aboutPrivacy, "privacy_tip_outlined", "/about/privacy"),
                             item(&AppLocalizations::aboutTerms, "description_outlined", "/about/terms"),
                         }},
        AboutMenuSection{text(&AppLocalizations::aboutSecAccount),
                         {
                             item(&AppLocalizations::aboutDeleteAccount, "person_off_outlined", "/about/delete_account", true),
                         }},
    };
}
