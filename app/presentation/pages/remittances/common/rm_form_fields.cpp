/*
 * Builds the text fields of the remittance forms: the kind first picks the field's options, then
 * the validator on its line edit. It also writes the line that shows a chosen identity.
 */
#include "presentation/pages/remittances/common/rm_form_fields.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/fields/digits_validator.h"

#include <QLineEdit>
#include <QWidget>

SystemTextField *rmTextField(const QString &label, TextController *controller, RmFieldKind kind, QWidget *parent)
{
    // A code stays out of this on purpose: it takes the code options, but neither the number
    // keyboard nor a validator, so its letters and marks can be typed.
    const bool number = kind == RmFieldKind::digits || kind == RmFieldKind::remitNumber;
    SystemTextField::Options options = kind == RmFieldKind::text ? SystemTextField::Options()
                                                                 : SystemTextField::Options::code();
    if (number)
        options.keyboardType = SystemTextField::KeyboardType::number;
    auto *field = new SystemTextField(label, controller, options, parent);
    if (number && field->lineEdit()) {
        // Typed letters never reach the number reader; amounts take any digits.
        QLineEdit *line = field->lineEdit();
        if (kind == RmFieldKind::digits)
            line->setValidator(digitsOnlyValidator(line));
        else
            line->setValidator(new AmountValidator(line));
    }
    return field;
}

QString rmIdentityLine(const AppLocalizations &t, qint64 identityId)
{
    // The # goes inside the isolate with the digits, so it stays before the 12 in right-to-left
    // text.
    return t.remIdentity() + QStringLiteral(": ") + ltrIsolate(QLatin1Char('#') + QString::number(identityId));
}
