/*
 * Lays out a bold label and a bold amount in one tinted row. One colour, chosen from the emphasis
 * flag, serves the faint fill and both texts. The constructor sets its first amount through
 * setAmount, so first and later figures are formatted alike.
 */
#include "presentation/pages/trading/common/trade_amount_banner.h"

#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

TradeAmountBanner::TradeAmountBanner(const QString &label, double amount, bool emphasised, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("tradeAmountBanner"));
    const QRgb colour = emphasised ? AppColors::primaryBlue : AppColors::darkText;
    // The selector uses the object name set above, which keeps the fill off the child labels; the
    // two names must stay equal.
    setStyleSheet(QStringLiteral("QFrame#tradeAmountBanner { background: %1; border-radius: 10px; }")
                      .arg(AppColors::css(colour, 0.08)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto *title = new PlainLabel(label, this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(AppColors::css(colour)));
    row->addWidget(title);
    // The stretch takes the spare width and pushes the amount to the far edge.
    row->addStretch(1);
    m_amount = new PlainLabel(this);
    m_amount->setObjectName(QStringLiteral("tradeAmountBannerValue"));
    m_amount->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(AppColors::css(colour)));
    row->addWidget(m_amount);
    setAmount(amount);
}

void TradeAmountBanner::setAmount(double amount)
{
    // The isolate keeps the sign, digits and separators in order inside right-to-left text.
    m_amount->setText(ltrIsolate(moneyText(amount)));
}
