/*
 * Builds a tinted row with a bold title on the left and a voucher's net sum on the right. The
 * three amount texts go through ccNetAmount, then through money formatting and the currency label,
 * and end up in the value label. The constructor and later refreshes share that one path, so the
 * banner stores none of its inputs and the caller must pass all five each time.
 */
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

CcNetAmountBanner::CcNetAmountBanner(const QString &amount, const QString &expense, const QString &revenue,
                                     bool receive, const QString &currencyLabel, QWidget *parent)
    : QFrame(parent)
{
    // The style sheet below selects by this name, so the two must change together.
    setObjectName(QStringLiteral("ccNetAmountBanner"));
    setStyleSheet(QStringLiteral("QFrame#ccNetAmountBanner { background: %1; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::primaryBlue, 0.08)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    m_title = new PlainLabel(AppLocalizations::of().ccNetAmount(), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    row->addWidget(m_title);
    row->addStretch(1);
    m_value = new PlainLabel(this);
    m_value->setObjectName(QStringLiteral("ccNetAmountValue"));
    QFont heavy = m_value->font();
    heavy.setWeight(QFont::ExtraBold);
    m_value->setFont(heavy);
    m_value->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::primaryBlue)));
    // Sums and codes read left to right in every language.
    m_value->setLayoutDirection(Qt::LeftToRight);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_value);
    // Comes last because it writes into m_value, which must exist by then.
    update(amount, expense, revenue, receive, currencyLabel);
}

QString CcNetAmountBanner::valueText(const QString &amount, const QString &expense, const QString &revenue,
                                     bool receive, const QString &currencyLabel)
{
    const QString money = moneyText(ccNetAmount(amount, expense, revenue, receive));
    // Without a label the sum stands alone, with no trailing blank.
    return currencyLabel.isEmpty() ? money : money + QLatin1Char(' ') + currencyLabel;
}

// Hides QWidget::update() by name, so a plain repaint request on this type needs the qualified
// base call.
void CcNetAmountBanner::update(const QString &amount, const QString &expense, const QString &revenue, bool receive,
                               const QString &currencyLabel)
{
    // Isolated so that a right-to-left page does not turn "-10 USD" around.
    m_value->setText(ltrIsolate(valueText(amount, expense, revenue, receive, currencyLabel)));
}
