/*
 * Shows one amount as a label, its text and colour both derived from the value in setValue by two
 * static helpers that can also be used without a label.
 */
#include "presentation/shared/profit_loss/pl_money_text.h"

#include "presentation/shared/profit_loss/profit_loss_shared.h"

PlMoneyText::PlMoneyText(std::optional<double> value, bool signedText, bool business, QWidget *parent)
    : PlainLabel(parent)
    , m_signed(signedText)
    , m_business(business)
{
    setObjectName(QStringLiteral("plMoneyText"));
    setLayoutDirection(Qt::LeftToRight);
    // Reads m_signed and m_business, so it must come after they are initialised.
    setValue(value);
}

QString PlMoneyText::textOf(std::optional<double> value, bool signedText)
{
    return signedText ? plMoneySigned(value) : plMoney(value);
}

QColor PlMoneyText::colorOf(std::optional<double> value, bool business)
{
    // The two scales are opposites: -5 takes the debit colour as a profit and the credit colour as
    // a balance.
    return business ? plBusinessProfitColor(value) : plAmountColor(value);
}

void PlMoneyText::setValue(std::optional<double> value)
{
    m_color = colorOf(value, m_business);
    // The label's own left-to-right direction keeps a "-" before the digits.
    setText(textOf(value, m_signed));
    setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(m_color.name()));
}
