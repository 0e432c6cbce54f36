#include "presentation/pages/shell/more/about_menu_catalog.h"

#include "l10n/app_localizations.h"

namespace {
AboutMenuItem aboutItem(QString (AppLocalizations::*title)() const, const char *icon, const char *route,
                   bool destructive = false)
{
    return AboutMenuItem{localizedText(title), QString::fromLatin1(icon), QString::fromLatin1(route), destructive};
}
} // namespace

QList<AboutMenuSection> AboutMenuCatalog::sections()
{
    return {
        AboutMenuSection{localizedText(&AppLocalizations::aboutSecCompany),
                         {
                             aboutItem(&AppLocalizations::aboutUs, "business_outlined", "/about/us"),
                             aboutItem(&AppLocalizations::aboutWebsite, "language", "/about/website"),
                             aboutItem(&AppLocalizations::aboutContact, "mail_outline", "/about/contact"),
                         }},
        AboutMenuSection{localizedText(&AppLocalizations::aboutSecTrust),
                         {
                             aboutItem(&AppLocalizations::aboutSecurity, "shield_outlined", "/about/security"),
                             aboutItem(&AppLocalizations::aboutPrivacy, "privacy_tip_outlined", "/about/privacy"),
                             aboutItem(&AppLocalizations::aboutTerms, "description_outlined", "/about/terms"),
                         }},
        AboutMenuSection{localizedText(&AppLocalizations::aboutSecAccount),
                         {
                             aboutItem(&AppLocalizations::aboutDeleteAccount, "person_off_outlined", "/about/delete_account", true),
                         }},
    };
}
