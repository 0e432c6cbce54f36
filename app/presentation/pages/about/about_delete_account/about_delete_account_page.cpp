/*
 * Builds the account deletion page: a hero, a red warning, three cards on what is deleted,
 * retained and protected, and a last card with the request button. The button does no more than
 * open a mail to the security address with a fixed subject. Long texts come from AboutCopy and
 * short labels from AppLocalizations; framePage then stacks the widgets in list order.
 */
#include "presentation/pages/about/about_delete_account/about_delete_account_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/about/common/about_blocks.h"
#include "presentation/pages/about/common/about_contact_info.h"
#include "presentation/pages/about/common/about_copy.h"
#include "presentation/pages/about/common/about_links.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The box is returned without a parent and gets one when framePage adds it to the page's column.
QWidget *warningBox(const QString &text)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("deleteWarning"));
    // The first rule is bound to the object name, so tint and border stay on the box; the second
    // keeps the label inside transparent and borderless. The three-string arg call fills %1 to %3
    // at once, which leaves %4 for the font size.
    box->setStyleSheet(QStringLiteral("#deleteWarning { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                      "#deleteWarning QLabel { background: transparent; border: none; color: %3;"
                                      " font-weight: 600; font-size: %4px; }")
                           .arg(AppColors::css(AppColors::red, 0.08), AppColors::css(AppColors::red, 0.25),
                                AppColors::css(AppColors::red))
                           .arg(qRound(AppDimens::current().text14)));
    auto *column = new QVBoxLayout(box);
    const int inset = qRound(AppDimens::current().space12);
    column->setContentsMargins(inset, inset, inset, inset);
    auto *label = new PlainLabel(text, box);
    label->setObjectName(QStringLiteral("warningText"));
    label->setWordWrap(true);
    column->addWidget(label);
    return box;
}
} // namespace

AboutDeleteAccountPage::AboutDeleteAccountPage(QWidget *parent)
    : QWidget(parent)
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const AboutCopy &copy = AboutCopy::of(AboutLinks::_isFa());
    const AppDimens &d = AppDimens::current();
    using Info = AboutContactInfo;

    // The callback captures nothing, so it does not depend on the page.
    m_request = new CustomButton(ButtonType::greenFill, l10n.aboutRequestDeletion(), [] {
        AboutLinks::_mail(Info::securityEmail, QStringLiteral("Account deletion request"));
    });
    m_request->setObjectName(QStringLiteral("requestDeletion"));
    // An empty widget serves as spacer because the card takes only widgets. The card's own spacing
    // of space8 also applies above and below it, so the button ends up three times space8 under
    // the text.
    auto *gap = new QWidget;
    gap->setFixedHeight(qRound(d.space8));
    // deleteRequestBody needs two place markers: the lower numbered one receives the security
    // address, the other the support address.
    QList<QWidget *> items{
        new AboutHeroBlock(copy.deleteHeroTitle, copy.deleteHeroSubtitle, copy.badgeAccount),
        warningBox(copy.deleteWarning),
        new AboutSectionCard(copy.deletedTitle,
                             {AboutBlocks::paragraph(copy.deletedIntro), AboutBlocks::bullets(copy.deletedItems)}),
        new AboutSectionCard(copy.retainedTitle,
                             {AboutBlocks::paragraph(copy.retainedIntro), AboutBlocks::bullets(copy.retainedItems),
                              AboutBlocks::paragraph(copy.retainedOutro)}),
        new AboutSectionCard(copy.protectedTitle,
                             {AboutBlocks::paragraph(copy.protectedIntro), AboutBlocks::bullets(copy.protectedItems),
                              AboutBlocks::paragraph(copy.protectedOutro)}),
        new AboutSectionCard(l10n.aboutDeleteRequest(),
                             {AboutBlocks::paragraph(copy.deleteRequestBody.arg(Info::securityEmail, Info::supportEmail)),
                              gap, m_request}),
    };
    AboutBlocks::framePage(this, l10n.aboutDeleteAccount(), items, qRound(d.space12));
}
