#include "presentation/widgets/fields/amount_validator.h"

#include "presentation/widgets/typed_number.h"

AmountValidator::AmountValidator(QObject *parent, bool allowMinus)
    : QValidator(parent)
    , m_allowMinus(allowMinus)
{
}

QValidator::State AmountValidator::validate(QString &input, int &) const
{
    if (!typedNumberPartial(input, m_allowMinus))
        return Invalid;
    // Empty is a valid amount box: whether one is required is the form's check.
    if (input.trimmed().isEmpty() || readTypedNumber(input))
        return Acceptable;
    return Intermediate;
}
