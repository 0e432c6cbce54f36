/*
 * Sets up a wrapping title tagged for styling by its kitText property, with the space above and
 * below it rounded to whole pixels.
 */
#include "presentation/widgets/page/system_section_header.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/widgets/plain_label.h"

SystemSectionHeader::SystemSectionHeader(const QString &title, QWidget *parent)
    : PlainLabel(title, parent)
{
    setObjectName(QStringLiteral("systemSectionHeader"));
    setProperty("kitText", QStringLiteral("sectionHeader"));
    setWordWrap(true);
    const AppDimens &d = AppDimens::current();
    setContentsMargins(0, qRound(d.space8), 0, qRound(d.space16));
}
