/*
 * Assembles a legal page once, in its constructor, from the caller's sections and the shared copy,
 * and passes the widgets to framePage in display order.
 */
#include "presentation/pages/about/common/about_legal_page.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/about/common/about_blocks.h"
#include "presentation/pages/about/common/about_copy.h"
#include "presentation/pages/about/common/about_links.h"
#include "presentation/resource/app_dimens.h"

AboutLegalPage::AboutLegalPage(const QString &title, const QList<AboutSection> &sections, QWidget *parent)
    : QWidget(parent)
{
    // The language is read once, so a later switch does not change the banner of an existing page.
    const AboutCopy &copy = AboutCopy::of(AboutLinks::_isFa());
    QList<QWidget *> items{new AboutHeroBlock(title, copy.summary, copy.badgeLegal)};
    // The sections' numbers in the language's digits.
    for (int i = 0; i < sections.size(); ++i)
        items << new AboutFaqTile(
            AboutFaqItem{CalendarPrefs::localeDigits(sections.at(i).title), sections.at(i).body}, i == 0);
    AboutBlocks::framePage(this, title, items, qRound(AppDimens::current().space8));
}
