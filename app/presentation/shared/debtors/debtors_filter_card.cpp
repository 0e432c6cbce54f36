/*
 * Draws a rounded, bordered frame and stacks the given widgets in it from top to bottom; its
 * layout makes the card their parent, so it owns them.
 */
#include "presentation/shared/debtors/debtors_filter_card.h"

#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"

#include <QVBoxLayout>

DebtorsFilterCard::DebtorsFilterCard(const QList<QWidget *> &children, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("debtorsFilterCard"));
    // The selector names this card, so the border and background do not spread to the widgets
    // inside.
    setStyleSheet(QStringLiteral("#debtorsFilterCard { background: white; border: 1px solid %1;"
                                 " border-radius: 12px; }")
                      .arg(AppColors::css(AppColors::slate700, 0.18)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const int pad = qRound(AppDimens::current().space16);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    for (QWidget *child : children) {
        // Null entries are skipped, so a caller may leave a field out.
        if (child)
            column->addWidget(child);
    }
}
