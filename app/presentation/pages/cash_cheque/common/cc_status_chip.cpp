/*
 * Styles a plain label as a small rounded chip in the primary colour over a faint tint of it.
 */
#include "presentation/pages/cash_cheque/common/cc_status_chip.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

CcStatusChip::CcStatusChip(const QString &label, QWidget *parent)
    : PlainLabel(label, parent)
{
    setObjectName(QStringLiteral("ccStatusChip"));
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    setFont(f);
    setStyleSheet(QStringLiteral("QLabel#ccStatusChip { color: %1; background: %2; border-radius: 8px;"
                                 " padding: 2px 8px; }")
                      .arg(AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::primaryBlue, 0.10)));
    // The text's own width is the upper limit, so a row's layout cannot stretch the chip.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}
