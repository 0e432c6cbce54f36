/*
 * Builds the chip's look as one style sheet from the given colours, adding a border rule only when
 * the border colour is valid, and leaves the drawing of totals to the base label.
 */
#include "presentation/shared/money/totals_chip.h"

#include "presentation/theme/app_colors.h"

TotalsChip::TotalsChip(const QColor &tint, const QColor &text, QWidget *parent, const QColor &border)
    : FigureLabel(parent)
{
    const QString edge = border.isValid() ? QStringLiteral(" border: 1px solid %1;").arg(AppColors::css(border.rgba()))
                                          : QString();
    setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 4px 10px;%3")
                      .arg(AppColors::css(tint.rgba()), AppColors::css(text.rgba()), edge));
}
