/*
 * Builds the website page around a single address, siteUrl: the button opens it whole, the card's
 * title shows it without its scheme, and the hero's badge shows just its host.
 */
#include "presentation/pages/about/about_website/about_website_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/about/common/about_blocks.h"
#include "presentation/pages/about/common/about_contact_info.h"
#include "presentation/pages/about/common/about_copy.h"
#include "presentation/pages/about/common/about_links.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/widgets/custom_button.h"

#include <QUrl>

AboutWebsitePage::AboutWebsitePage(QWidget *parent)
    : QWidget(parent)
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const AboutCopy &copy = AboutCopy::of(AboutLinks::_isFa());
    const QString site = AboutContactInfo::siteUrl;
    QString shownSite = site;
    if (shownSite.startsWith(QLatin1String("https://")))
        shownSite.remove(0, 8);

    // The callback keeps the full address, because the shortened one would lack the scheme.
    auto *open = new CustomButton(ButtonType::greenFill, l10n.aboutOpenWebsite(), [site] { AboutLinks::_launch(site); });
    open->setObjectName(QStringLiteral("openWebsite"));
    // The badge is empty if QUrl finds no host, as happens when the address has no scheme.
    QList<QWidget *> items{
        new AboutHeroBlock(l10n.aboutWebsiteLead(), l10n.aboutWebsiteBody(), QUrl(site).host().toUpper()),
        new AboutSectionCard(shownSite, QList<QWidget *>{AboutBlocks::paragraph(copy.summary), open}),
        new AboutStatStrip({copy.chipAccuracy, copy.chipAvailability, copy.chipMultiAsset, copy.chipSecurity}),
    };
    AboutBlocks::framePage(this, l10n.aboutWebsite(), items, qRound(AppDimens::current().space12));
}
