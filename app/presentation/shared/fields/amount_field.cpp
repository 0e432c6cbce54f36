/*
 * Sets up a text field for amounts: the options go to the base class first, then a validator and a
 * display property are put on its line edit.
 */
#include "presentation/shared/fields/amount_field.h"

#include "presentation/widgets/fields/amount_validator.h"

#include <QLineEdit>
#include <QCoreApplication>
#include <QEvent>

namespace {
SystemTextFieldOptions numberOptions(std::function<void(const QString &)> onChanged, bool enabled)
{
    SystemTextFieldOptions options;
    options.keyboardType = SystemTextFieldKeyboard::number;
    options.textDirection = Qt::LeftToRight;
    options.enabled = enabled;
    // A disabled field drops the callback, so its owner hears of no changes.
    if (enabled)
        options.onChanged = std::move(onChanged);
    return options;
}
} // namespace

AmountField::AmountField(const QString &label, TextController *controller,
                                       std::function<void(const QString &)> onChanged, bool enabled,
                                       QWidget *parent)
    : SystemTextField(label, controller, numberOptions(std::move(onChanged), enabled), parent)
{
    setObjectName(QStringLiteral("debtorsNumberField"));
    lineEdit()->setValidator(new AmountValidator(lineEdit()));
    // An amount reads grouped, as the totals do, while it cannot be edited.
    lineEdit()->setProperty("kitAmount", true);
    // The property is set only after the base class was built with its enabled state, so the
    // change event is sent by hand for the property to be taken into account.
    QEvent shown(QEvent::EnabledChange);
    QCoreApplication::sendEvent(lineEdit(), &shown);
}

void AmountField::acceptLeadingMinus()
{
    // The new validator is set before the old one is deleted, so the line edit is not left
    // pointing to a freed one.
    const QValidator *old = lineEdit()->validator();
    lineEdit()->setValidator(new AmountValidator(lineEdit(), true));
    delete old;
}
