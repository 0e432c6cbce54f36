/*
 * Makes a validator that takes digits of three scripts, mixed or not, and also an empty box.
 */
#include "presentation/widgets/fields/digits_validator.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

QValidator *digitsOnlyValidator(QObject *parent)
{
    static const QRegularExpression digits(QStringLiteral("[0-9\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]*"));
    return new QRegularExpressionValidator(digits, parent);
}
