/*
 * Fills the shared legal page with the terms title and the sections for the catalogue's locale,
 * both picked at construction.
 */
#include "presentation/pages/about/about_terms/about_terms_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/about/common/norvalt_legal_copy.h"

AboutTermsPage::AboutTermsPage(QWidget *parent)
    : AboutLegalPage(AppLocalizations::of().aboutTerms(),
                     NorvaltLegalCopy::termsFor(AppLocalizations::of().localeName()), parent)
{
}
