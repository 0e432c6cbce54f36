/*
 * Fills the shared legal page with the privacy title and the sections for the catalogue's locale,
 * both picked at construction.
 */
#include "presentation/pages/about/about_privacy/about_privacy_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/about/common/norvalt_legal_copy.h"

AboutPrivacyPage::AboutPrivacyPage(QWidget *parent)
    : AboutLegalPage(AppLocalizations::of().aboutPrivacy(),
                     NorvaltLegalCopy::privacyFor(AppLocalizations::of().localeName()), parent)
{
}
