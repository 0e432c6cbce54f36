/*
 * Builds the search box and header button that customer screens reuse, maps a balance's sign to a
 * card tone, and empties a layout so it can be refilled. Both builders return widgets without a
 * parent, so the caller has to place them in a layout or give them an owner.
 */
#include "presentation/pages/customers/common/customer_page_parts.h"

#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

SystemTextField *customerSearchField(const QString &hint, TextController *field)
{
    auto *search = new SystemTextField(QString(), field);
    search->label()->hide();
    QLineEdit *line = search->lineEdit();
    line->setPlaceholderText(hint);
    line->setAccessibleName(hint);
    line->setClearButtonEnabled(true);
    line->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey), QLineEdit::LeadingPosition);
    return search;
}

QToolButton *customerHeaderButton(const QString &icon, const QString &tooltip, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, AppColors::white));
    button->setIconSize(QSize(22, 22));
    button->setMinimumSize(40, 40);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setStyleSheet(AppThemes::barButtonSheet());
    return button;
}

CardTone customerAmountTone(double balance)
{
    // Only the sign counts: 0.01 is already negative and -0.01 positive. NaN fails both
    // comparisons and ends up muted, like 0.
    if (balance > 0)
        return CardTone::negative;
    if (balance < 0)
        return CardTone::positive;
    return CardTone::muted;
}

void clearCustomerLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // deleteLater() waits for the event loop, so the widget is hidden at once to keep it
            // from showing beside its replacement.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}
