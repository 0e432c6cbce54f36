/*
 * Offers the two signs with the values 0 and 1 and hands the chosen one on as an int. An empty
 * callback stays empty, because a wrapper around it would throw when called.
 */
#include "presentation/widgets/fields/ops_rate_sign_bar.h"

OpsRateSignBar::OpsRateSignBar(int value, std::function<void(int)> onChanged, QWidget *parent)
    : OpsChoiceBar({{QStringLiteral("×"), 0}, {QStringLiteral("÷"), 1}}, value,
                   onChanged ? std::function<void(const QVariant &)>(
                                   [onChanged](const QVariant &v) { onChanged(v.toInt()); })
                             : std::function<void(const QVariant &)>(),
                   true, parent)
{
    setObjectName(QStringLiteral("opsRateSignBar"));
}
