/*
 * Builds the security page: a statement with its chips, a card whose two buttons lead to the
 * privacy and terms pages through Router, and a tile that opens a mail to the security address.
 * Texts are picked at construction from AppLocalizations and AboutCopy, and framePage stacks the
 * widgets in list order.
 */
#include "presentation/pages/about/about_security/about_security_page.h"

#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/about_route_names.h"
#include "presentation/pages/about/common/about_blocks.h"
#include "presentation/pages/about/common/about_contact_info.h"
#include "presentation/pages/about/common/about_copy.h"
#include "presentation/pages/about/common/about_links.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/widgets/custom_button.h"

AboutSecurityPage::AboutSecurityPage(QWidget *parent)
    : QWidget(parent)
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const AboutCopy &copy = AboutCopy::of(AboutLinks::_isFa());
    const AppDimens &d = AppDimens::current();

    // Navigates by route name, so this page does not depend on the classes of the legal pages.
    auto *privacy = new CustomButton(ButtonType::greenFill, l10n.aboutVisitPrivacy(),
                                     [] { Router::instance().toNamed(AboutRoutes::privacy); });
    privacy->setObjectName(QStringLiteral("visitPrivacy"));
    // Widens the distance between the two buttons by space8, on top of the spacing the card puts
    // between its children.
    auto *gap = new QWidget;
    gap->setFixedHeight(qRound(d.space8));
    auto *terms = new CustomButton(ButtonType::greenFill, l10n.aboutVisitTerms(),
                                   [] { Router::instance().toNamed(AboutRoutes::terms); });
    terms->setObjectName(QStringLiteral("visitTerms"));

    // The tile's callback captures this by value, since it runs after the constructor has
    // returned.
    const QString email = AboutContactInfo::securityEmail;
    QList<QWidget *> items{
        new AboutHeroBlock(l10n.aboutSecurity(), copy.securityStatement, copy.badgeTrust),
        new AboutStatStrip({copy.chipSecurity, copy.chipAvailability, copy.chipAccuracy}),
        new AboutSectionCard(l10n.aboutPrivacy(),
                             QList<QWidget *>{AboutBlocks::paragraph(copy.privacySentence), privacy, gap, terms}),
        new AboutContactTile(QStringLiteral("shield_outlined"), l10n.aboutSecurityEmail(), email,
                             [email] { AboutLinks::_mail(email, QStringLiteral("Security inquiry")); }),
    };
    AboutBlocks::framePage(this, l10n.aboutSecurity(), items, qRound(d.space12));
}
