/*
 * Draws a tinted strip with a bold caption on the left and a money amount after it. The
 * constructor leaves the amount blank, so the caller has to follow with setAmount(), which may be
 * repeated whenever the total changes.
 */
#include "presentation/pages/transfers/transfer_to_account/transfer_fee_total_banner.h"

#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>

TransferFeeTotalBanner::TransferFeeTotalBanner(const QString &title, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("transferFeeTotalBanner"));
    setStyleSheet(QStringLiteral("#transferFeeTotalBanner { background: %1; border-radius: 8px; }")
                      .arg(AppColors::css(AppColors::accentBlue, 0.08)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto *caption = new PlainLabel(title);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    row->addWidget(caption, 1);
    m_amount = new PlainLabel;
    m_amount->setObjectName(QStringLiteral("transferFeeTotal"));
    // Keeps the figure before the currency even when the rest of the interface runs right to left.
    m_amount->setLayoutDirection(Qt::LeftToRight);
    m_amount->setStyleSheet(QStringLiteral("font-weight: 800; color: %1;").arg(AppColors::css(AppColors::accentBlue)));
    row->addWidget(m_amount);
}

void TransferFeeTotalBanner::setAmount(double amount, const QString &currency)
{
    const QString money = moneyText(amount);
    // Without a currency the space is dropped as well, so the text is the bare figure.
    m_amount->setText(ltrIsolate(currency.isEmpty() ? money : money + u' ' + currency));
}
