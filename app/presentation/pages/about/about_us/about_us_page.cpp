/*
 * Builds the page about the publisher from AboutCopy: hero, chips, story card, mission beside
 * vision, the common questions and a closing summary. Story and questions are lists of any length,
 * so loops turn each entry into one paragraph or tile. framePage then stacks the widgets in list
 * order under the page title.
 */
#include "presentation/pages/about/about_us/about_us_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/about/common/about_blocks.h"
#include "presentation/pages/about/common/about_copy.h"
#include "presentation/pages/about/common/about_links.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>

AboutUsPage::AboutUsPage(QWidget *parent)
    : QWidget(parent)
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const AboutCopy &copy = AboutCopy::of(AboutLinks::_isFa());
    const AppDimens &d = AppDimens::current();

    QList<QWidget *> story;
    for (const QString &paragraph : copy.story)
        story << AboutBlocks::paragraph(paragraph);

    // This heading stands directly in the page's column, not in a card, so it brings its own
    // style.
    auto *faqTitle = new PlainLabel(l10n.aboutFaqTitle());
    faqTitle->setObjectName(QStringLiteral("faqTitle"));
    faqTitle->setWordWrap(true);
    faqTitle->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 800;")
                                .arg(AppColors::css(AppColors::darkText))
                                .arg(qRound(d.text18)));

    QList<QWidget *> items{
        new AboutHeroBlock(copy.usHeroTitle, copy.usHeroSubtitle, copy.badgeBrand),
        new AboutStatStrip({copy.chipAccuracy, copy.chipAvailability, copy.chipMultiAsset, copy.chipSecurity}),
        new AboutSectionCard(copy.storyTitle, story),
        AboutBlocks::equalRow({new AboutMiniCard(copy.missionTitle, copy.mission),
                               new AboutMiniCard(copy.visionTitle, copy.vision)}),
        faqTitle,
    };
    // Only the first question starts open. With no questions the loop adds nothing and the summary
    // follows the heading.
    for (int i = 0; i < copy.faq.size(); ++i)
        items << new AboutFaqTile(copy.faq.at(i), i == 0);
    QLabel *summary = AboutBlocks::paragraph(copy.summary);
    // This replaces the whole style sheet that paragraph() set, so colour and size must both be
    // given again; word wrap and text selection are kept.
    summary->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                               .arg(AppColors::css(AppColors::mutedGrey))
                               .arg(qRound(d.text14)));
    items << summary;
    AboutBlocks::framePage(this, l10n.aboutUs(), items, qRound(d.space12));
}
