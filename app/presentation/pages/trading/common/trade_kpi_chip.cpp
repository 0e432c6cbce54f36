/*
 * Shows a small label above a bold figure in a tinted frame. The constructor turns the positive
 * flag into one colour for both the fill and the figure. setValue changes the text alone, so a
 * chip whose figure changes sign keeps its first colour.
 */
#include "presentation/pages/trading/common/trade_kpi_chip.h"

#include "presentation/theme/app_colors.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

TradeKpiChip::TradeKpiChip(const QString &label, const QString &value, std::optional<bool> positive,
                           QWidget *parent)
    : QFrame(parent)
    , m_positive(positive)
{
    setObjectName(QStringLiteral("tradeKpiChip"));
    // The first test asks whether the flag is set at all, the second reads it: an empty flag gives
    // blue, a set false gives red.
    const QRgb colour = !positive ? AppColors::primaryBlue : (*positive ? AppColors::snackSuccess : AppColors::red);
    setStyleSheet(QStringLiteral("QFrame#tradeKpiChip { background: %1; border-radius: 12px; }")
                      .arg(AppColors::css(colour, ThemeContrast::kStatusChipFill)));
    // Chips placed side by side grow to share the width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    m_label = new PlainLabel(label, this);
    m_label->setWordWrap(true);
    // Room for two lines and no more: with a line spacing of 16 the limit is 34 pixels, so a
    // longer label cannot stretch the chip.
    m_label->setMaximumHeight(m_label->fontMetrics().lineSpacing() * 2 + 2);
    m_label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(AppColors::css(AppColors::slate700)));
    column->addWidget(m_label);
    // A figure reads left to right in every language.
    m_value = new PlainLabel(ltrIsolate(value), this);
    m_value->setStyleSheet(QStringLiteral("color: %1; font-weight: 800;").arg(AppColors::css(colour)));
    column->addWidget(m_value);
}

void TradeKpiChip::setValue(const QString &value)
{
    // Isolated again as in the constructor, so callers pass the bare text.
    m_value->setText(ltrIsolate(value));
}
